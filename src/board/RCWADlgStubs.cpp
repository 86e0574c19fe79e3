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

void CRCWADlg::OnStart()
{
    NotAvailableYet(QStringLiteral("Starting a calculation"));
}

void CRCWADlg::OnBatch()
{
    NotAvailableYet(QStringLiteral("The batch run"));
}

void CRCWADlg::OnSelectStack()
{
    NotAvailableYet(QStringLiteral("Selecting a stack or project file"));
}

void CRCWADlg::OnNewStack()
{
    NotAvailableYet(QStringLiteral("The stack editor (New)"));
}

void CRCWADlg::OnEditStack()
{
    NotAvailableYet(QStringLiteral("The stack editor (Edit)"));
}

void CRCWADlg::OnSelectOutCtr()
{
    NotAvailableYet(QStringLiteral("Selecting the output-control file"));
}

void CRCWADlg::OnEditOutCtr()
{
    NotAvailableYet(QStringLiteral("The output-control editor"));
}

void CRCWADlg::OnSettings()
{
    NotAvailableYet(QStringLiteral("General Settings"));
}

void CRCWADlg::OnNearField()
{
    NotAvailableYet(QStringLiteral("The near-field view"));
}

void CRCWADlg::OnAddResultFiles()
{
    NotAvailableYet(QStringLiteral("Adding result files"));
}

void CRCWADlg::OnRemoveResultFiles()
{
    NotAvailableYet(QStringLiteral("Removing result files"));
}

void CRCWADlg::OnDiagram()
{
    NotAvailableYet(QStringLiteral("The result diagram"));
}

void CRCWADlg::OnResultListDblClk()
{
    NotAvailableYet(QStringLiteral("Choosing a listed result file"));
}

void CRCWADlg::OnSelectResultFile()
{
    NotAvailableYet(QStringLiteral("Selecting the result file"));
}

void CRCWADlg::OnNotepadResultFile()
{
    NotAvailableYet(QStringLiteral("Opening the result file"));
}

void CRCWADlg::OnDeleteResultFile()
{
    NotAvailableYet(QStringLiteral("Deleting the result file"));
}

void CRCWADlg::OnShowEnergyError()
{
    NotAvailableYet(QStringLiteral("Showing the energy error"));
}

void CRCWADlg::OnFlushEnergyError()
{
    NotAvailableYet(QStringLiteral("Flushing the energy error"));
}

void CRCWADlg::OnGetStack()
{
    NotAvailableYet(QStringLiteral("Get Stack"));
}

void CRCWADlg::OnSetStack()
{
    NotAvailableYet(QStringLiteral("Set Stack"));
}

void CRCWADlg::OnSetInput()
{
    NotAvailableYet(QStringLiteral("Set Input"));
}

void CRCWADlg::OnShowAngles()
{
    NotAvailableYet(QStringLiteral("Show Angles"));
}

// Until the result-file commands exist the board only remembers the path (the
// output-control file is left as it is).
void CRCWADlg::SetResultFile(const QString& path)
{
    m_pathResultFile = path;
}
