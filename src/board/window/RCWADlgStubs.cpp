// What a board command says when the part of the program it opens is not there (the stack
// editor, or a view whose hook the program has not installed).
#include <QListWidgetItem>

#include "board/window/RCWADlg.h"
#include "platform/MessageBox.h"

void CRCWADlg::NotAvailableYet(const QString& function)
{
    platform::NoteBox(this, function + QStringLiteral(" is not available yet."),
                      QStringLiteral("Note"));
}
