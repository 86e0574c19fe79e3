// The board's "NearField" button: the near-field view lives in a higher layer and is reached
// through the hook the program installs.
#include "board/window/BoardViewHooks.h"
#include "board/window/RCWADlg.h"

void CRCWADlg::OnNearField()
{
    if (!UpdateData(TRUE))
        return;
    const board::NearFieldHook& hook = board::GetNearFieldHook();
    if (!hook) {
        NotAvailableYet(QStringLiteral("The near-field view"));
        return;
    }
    hook(board::MakeBoardContext(*this));
}
