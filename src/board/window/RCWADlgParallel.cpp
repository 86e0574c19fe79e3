// The board's side of parallel runs; the run itself is board::ParallelRun, started by the
// loop runner.
#include "board/runs/ParallelRun.h"
#include "board/window/RCWADlg.h"

void CRCWADlg::ResetParallelResult(QString& resultName)
{
    board::ResetParallelResult(m_pathOutCtrFile, resultName);
}
