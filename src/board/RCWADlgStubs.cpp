// Board commands whose work is not built yet. Each says so plainly when it is used; each is
// a function of its own so that the real handler can take its place.
#include <QListWidgetItem>

#include "board/RCWADlg.h"
#include "platform/MessageBox.h"

void CRCWADlg::NotAvailableYet(const QString& function)
{
    platform::ShowPlatformMessageBox(this, function + QStringLiteral(" is not available yet."),
                                     QStringLiteral("Note"),
                                     platform::MB_TASKMODAL | platform::MB_ICONINFORMATION);
}

void CRCWADlg::OnBatch()
{
    NotAvailableYet(QStringLiteral("The batch run"));
}

void CRCWADlg::OnShowAngles()
{
    NotAvailableYet(QStringLiteral("Show Angles"));
}
