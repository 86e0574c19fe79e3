#pragma once
// The values of the general settings: taken from the board when the dialog opens and copied
// back at its OK, and the switch of the output-control file to one result file that goes
// with the parallel loop.

#include <QString>

#include "board/settings/BoardParams.h"

namespace board {

struct GeneralSettings {
    unsigned nCores = 1;
    unsigned nThreads = 1;
    int nDelayMs = 50;
    BOOL bParallelLoop = FALSE;
    BOOL bSilent = FALSE;
    QString pathColorTab = QStringLiteral("ColorTab.txt");
    float flSubstrateHeight = 0.1f;
    float flSuperstratHeight = 0.1f;
    BOOL bShowRecessedStack = FALSE;
    BOOL bShowOrders = FALSE;
    BOOL bUseNewFile = TRUE;
    BOOL bParseWhenSelected = TRUE;
    QString pathPython;
    QString strEditor;
    QString pathOutCtrFile;
};

// The processor count of this machine (at least 1).
unsigned ProcessorCount();

// The board's values, with the given processor count.
GeneralSettings SettingsFromBoard(const CBoardParams& p, unsigned cores);

// Copies the values back into the board (the processor count and the output-control file
// are not the board's to change here).
void CopySettingsToBoard(const GeneralSettings& s, CBoardParams& p);

// "Apply" of the parallel loop: all processors while it is ticked, else one thread.
void ApplyParallelLoop(GeneralSettings& s);

// The result mode of the output-control file that a parallel loop needs: separate
// reflection/transmission files (1, 2, 3, either sign) become the one-file modes 4, 5, 0.
int ParallelResultMode(int iout);

// Rewrites line 1 of the output-control file with ParallelResultMode of its value. A missing
// file has been reported by the text file; a missing or unreadable line leaves it unchanged.
// False when nothing was (or could be) written.
bool SwitchOutputToOneFile(const QString& outCtrPath);

}  // namespace board
