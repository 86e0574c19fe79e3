/*
 * Converts the board's parameters into the values of the general-settings dialog and back, and
 * rewrites the result mode in the output-control file for a parallel loop. SettingsFromBoard fills
 * one GeneralSettings. The dialog edits that copy, and CopySettingsToBoard writes it back.
 * ApplyParallelLoop derives the thread count from nCores. SwitchOutputToOneFile reads the file's
 * mode, maps it through ParallelResultMode and saves only when the mode changes.
 */
#include "board/settings/GeneralSettings.h"

#include <QThread>
#include <cstdlib>

#include "board/output/OutputControl.h"
#include "model/TextFile.h"

namespace board {

unsigned ProcessorCount()
{
    const int n = QThread::idealThreadCount();
    // idealThreadCount can report zero or a negative count, so the result is raised to 1 and
    // callers never get zero cores.
    return n > 0 ? static_cast<unsigned>(n) : 1u;
}

GeneralSettings SettingsFromBoard(const CBoardParams& p, unsigned cores)
{
    GeneralSettings s;
    s.nCores = cores;
    // A negative board value becomes 0 instead of wrapping to a huge unsigned count.
    s.nThreads = p.m_nThreads < 0 ? 0u : static_cast<unsigned>(p.m_nThreads);
    s.nDelayMs = p.m_nDelayMs;
    s.bParallelLoop = p.m_bParallelLoop ? TRUE : FALSE;
    s.bSilent = p.m_bSilent ? TRUE : FALSE;
    s.pathColorTab = p.m_pathColorTab;
    s.flSubstrateHeight = p.m_flSubstrateHeight;
    s.flSuperstratHeight = p.m_flSuperstratHeight;
    s.bShowRecessedStack = p.m_bShowRecessedStack ? TRUE : FALSE;
    s.bShowOrders = p.m_bShowOrders ? TRUE : FALSE;
    s.bUseNewFile = p.m_bUseNewFile ? TRUE : FALSE;
    s.bParseWhenSelected = p.m_bParseWhenSelected ? TRUE : FALSE;
    s.pathPython = p.m_pathPython;
    s.strEditor = p.m_strEditor;
    s.pathOutCtrFile = p.m_pathOutCtrFile;
    return s;
}

void CopySettingsToBoard(const GeneralSettings& s, CBoardParams& p)
{
    p.m_nThreads = static_cast<int>(s.nThreads);
    p.m_bSilent = s.bSilent != 0;
    p.m_bParallelLoop = s.bParallelLoop != 0;
    p.m_bShowOrders = s.bShowOrders != 0;
    p.m_nDelayMs = s.nDelayMs;
    p.m_pathColorTab = s.pathColorTab;
    p.m_bShowRecessedStack = s.bShowRecessedStack != 0;
    p.m_flSubstrateHeight = s.flSubstrateHeight;
    p.m_flSuperstratHeight = s.flSuperstratHeight;
    p.m_bUseNewFile = s.bUseNewFile != 0;
    p.m_bParseWhenSelected = s.bParseWhenSelected != 0;
    p.m_pathPython = s.pathPython;
    p.m_strEditor = s.strEditor;
}

void ApplyParallelLoop(GeneralSettings& s)
{
    // With nCores 8, ticking the loop gives 8 threads and unticking gives 1, which overwrites any
    // typed count.
    s.nThreads = s.bParallelLoop ? s.nCores : 1u;
}

int ParallelResultMode(int iout)
{
    // Widening to long long before the absolute value keeps the most negative int from
    // overflowing. For example, -2 gives 2 and then 5; 3 or -3 gives 0; 4 is returned unchanged.
    const long long a = std::llabs(static_cast<long long>(iout));
    if (a == 3)
        return 0;
    if (a == 1 || a == 2)
        return static_cast<int>(a) + 3;
    return iout;
}

bool SwitchOutputToOneFile(const QString& outCtrPath)
{
    CTextFile file(outCtrPath, CTextFile::modeReadWrite);
    int v = 0;
    if (!file.ReadValue(ocIOut, valInt, &v))
        return false;
    const int mode = ParallelResultMode(v);
    // A value that is already a one-file mode (for example 4, 5 or 0) needs no write and counts as
    // success.
    if (mode == v)
        return true;
    // Save runs only when ReplaceValue succeeded, because && short-circuits.
    return file.ReplaceValue(ocIOut, valInt, &mode) && file.Save();
}

}  // namespace board
