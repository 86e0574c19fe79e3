// Windows the board opens: General Settings, and the near-field view of a higher layer,
// reached through the hook the program installs; what a command says when the window it
// opens is not there (the stack editor, or a view whose hook is not installed).
#include "board/settings/RCWA_Settings.h"
#include "board/window/BoardViewHooks.h"
#include "board/window/RCWAApp.h"
#include "board/window/RCWADlg.h"
#include "platform/MessageBox.h"

void CRCWADlg::OnSettings()
{
    if (RefusedDuringRun())
        return;
    CRCWA_Settings dlg(*this, theApp.m_pathResultsDir, this);
    dlg.exec();
    // The cross-section switches show on the board only for 2D stacks.
    if (Method() == model::Method::TwoD)
        UpdateControls();
}

void CRCWADlg::OnNearField()
{
    if (RefusedDuringRun())
        return;
    if (!UpdateData(TRUE))
        return;
    const board::NearFieldHook& hook = board::GetNearFieldHook();
    if (!hook) {
        NotAvailableYet(QStringLiteral("The near-field view"));
        return;
    }
    hook(board::MakeBoardContext(*this));
}

void CRCWADlg::NotAvailableYet(const QString& function)
{
    platform::NoteBox(this, function + QStringLiteral(" is not available yet."),
                      QStringLiteral("Note"));
}
