// The board's "Settings" command: General Settings, modal, with the board as parent.
#include "board/window/RCWAApp.h"
#include "board/window/RCWADlg.h"
#include "board/settings/RCWA_Settings.h"

void CRCWADlg::OnSettings()
{
    CRCWA_Settings dlg(*this, theApp.m_pathResultsDir, this);
    dlg.exec();
    // The cross-section switches show on the board only for 2D stacks.
    if (m_iRCWA_ProgNo == 3)
        UpdateControls();
}
