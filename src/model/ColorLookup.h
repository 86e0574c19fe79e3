#pragma once
// Display colours of materials from the material colour table: a text file of entries
// "<material ID> <colour>", one a line, the colour a Windows colour value in decimal.

#include <QString>

#include "platform/WinColor.h"

// True and the colour stored when the table holds the identifier (the first entry counts,
// compared byte for byte); false with the colour untouched when the table cannot be read,
// does not hold it, or the identifier is empty. Shows no message.
bool LookupMaterialColor(const QString& table, const QString& id, platform::COLORREF* color);
