#include "board/window/BoardEnding.h"

#include "board/window/RCWAApp.h"
#include "board/window/RCWADlg.h"
#include "platform/Termination.h"

namespace board {

void EndBoardOnSignal()
{
    if (CRCWADlg* board = theApp.m_pMainWnd) {
        board->m_bStopLoop = TRUE;
        board->m_bStopBatch = TRUE;
    }
    platform::EndProgram([]() -> QWidget* { return theApp.m_pMainWnd; },
                         [] { return theApp.m_pMainWnd->IsLockedForRun(); },
                         [] {
                             CRCWADlg* board = theApp.m_pMainWnd;
                             board->OnExit();
                             // A refused value had its message on the standard error; the
                             // board ends all the same, without storing.
                             if (board->isVisible())
                                 board->reject();
                         });
}

}  // namespace board
