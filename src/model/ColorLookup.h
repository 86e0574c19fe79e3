#pragma once
// Display colours of materials from the material colour table: a text file of entries
// "<material ID> <colour>", one a line, the colour a Windows colour value in decimal.

#include <QByteArray>
#include <QString>

#include "platform/WinColor.h"

// True and the colour stored when the table holds the identifier (the first entry counts,
// compared byte for byte); false with the colour untouched when the table cannot be read,
// does not hold it, or the identifier is empty. Shows no message.
bool LookupMaterialColor(const QString& table, const QString& id, platform::COLORREF* color);

// Whether the colour table can be read for a drawing. When it cannot, an error box says why:
// a missing file that it is missing (with where to choose another), one that exists but does
// not read "Invalid Color Table File"; both name the path.
bool ColorTableReadable(const QString& table);

// Whether the character separates the tokens of an entry (the identifier from its colour):
// a blank, a TAB or the other ASCII spacing characters. Any other character, a no-break space
// among them, is part of the identifier.
bool IsColorTableSeparator(char32_t c);

// One line of the colour table (without its line end) read as an entry: the identifier (the
// first token), the colour (the second token, a whole decimal number) and where the text after
// the colour begins. False when the line holds no well-formed entry.
struct ColorTableLine {
    QByteArray id;
    platform::COLORREF color = 0;
    qsizetype rest = 0;
};
bool ParseColorTableLine(const QByteArray& line, ColorTableLine* entry);
