#pragma once
// The program's one way of reporting an error: a modal box owned by the control board, its
// text a literal or a string-table entry with an optional appended text (mostly a path), its
// caption a string-table entry. Every caller passes caption 102 "Error" and the flags
// platform::MB_TASKMODAL | platform::MB_ICONERROR.

#include <QString>

#include "platform/MessageBox.h"

// Shows text + append under the caption with the given number; returns the button pressed.
// A null text counts as empty, a null append adds nothing; a missing caption is empty.
int ShowMessageBox(const QString& text, const QString& append, unsigned captionID,
                   unsigned flags);

// The same with the text taken from the string table (empty when there is no such entry).
int ShowMessageBox(unsigned textID, const QString& append, unsigned captionID, unsigned flags);
