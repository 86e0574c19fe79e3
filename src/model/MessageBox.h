#pragma once
// The program's one way of reporting an error: a modal box owned by the control board, its
// text a literal or a string-table entry with an optional appended text (mostly a path), its
// caption a string-table entry. Errors go through ShowError (caption 102 "Error",
// task-modal); warnings and notes have their own helpers.

#include <QString>

#include "platform/MessageBox.h"

class QWidget;

// Shows text + append under the caption with the given number; returns the button pressed.
// A null text counts as empty, a null append adds nothing; a missing caption is empty.
int ShowMessageBox(const QString& text, const QString& append, unsigned captionID,
                   unsigned flags);

// The same with the text taken from the string table (empty when there is no such entry).
int ShowMessageBox(unsigned textID, const QString& append, unsigned captionID, unsigned flags);

namespace model {

// An error box owned by the board: text + append under caption 102 "Error".
int ShowError(const QString& text, const QString& append = QString());
// The same with the text taken from the string table.
int ShowError(unsigned textID, const QString& append = QString());
// An error box under caption 102 "Error" owned by a dialog of its own (an editor that stays
// open over the board).
int ShowError(QWidget* owner, const QString& text, const QString& append = QString());
// A write that failed: "Write Error: could not write", the file's full path on a line of its
// own, and the reason on the next (a sentence, as platform::WriteFailureReason gives it).
int ShowWriteError(const QString& path, const QString& reason);
// While one of these lives, error boxes owned by the board are gathered and shown as one box
// when the outermost one ends: a run that fails and then cannot give a file back says both in
// one message.
class OneErrorBox {
public:
    OneErrorBox();
    ~OneErrorBox();
    OneErrorBox(const OneErrorBox&) = delete;
    OneErrorBox& operator=(const OneErrorBox&) = delete;
};
// A warning box owned by the board under the caption "Warning".
int ShowWarning(const QString& text);
// A note (information) box owned by the board under the caption "Note".
int ShowNote(const QString& text);

}  // namespace model
