#pragma once
// One calculation once the control files are prepared: the backup of the input file, the
// result folder, the loop (a flexi loop from a loop file, or one of the five loop
// quantities) with one solver run per step, and the end block that restores the input and
// stack files and reports the run time.

#include <QString>

#include "board/settings/BoardParams.h"

class CTextFile;

namespace board {

class LalanneChange;
class RunUi;

// "The computation time of the last run was ..." for a run of so many whole seconds.
QString RunTimeText(long long seconds);

// The value written into the stack file's wildcard line for a loop value (times the grating
// period with "/d"), and the argument text the solver gets for it.
struct WildcardWrite {
    bool written = false;
    // The stack file could not be read or written back (its message has been shown): the
    // solver would read the value of the step before.
    bool writeFailed = false;
    QString arguments;
};
WildcardWrite WriteWildcardValue(const CBoardParams& p, double value, bool lalanneInPlace);

// Why the loop the board would run has no step (its start above its end, a wildcard loop
// without a wildcard line or in parallel mode, no loop quantity); empty when it has one.
QString NoStepReason(const CBoardParams& p);

// True when the loop the board would run has a step greater than 0 (always for the flexi
// loop, whose steps are the rows of its file).
bool LoopStepsValid(const CBoardParams& p);

// The loop file (".tlf"): line 0 "Talven Loop File", line 1 the number of rows, line 2 the
// column header, then one row of five floats per line.
enum class LoopFileHead { Ok, NotALoopFile, WrongColumns };
LoopFileHead ReadLoopFileHead(const CTextFile& loop, int* rows);
// Row i (from 0): wavelength, truncation, angle, wildcard value, azimuth. False when the row's
// line is missing or holds no five floats.
bool ReadLoopFileRow(const CTextFile& loop, int i, float row[5]);
// A row's values go where the board's fields would put them: the wavelength (in the unit of
// the board's field), the order (the integer part is the highest Rayleigh order of the row's
// step and its negative the lowest), the angle of incidence and the azimuth are held to the
// ranges of those fields. The refusal of the first of the rows (up to the first damaged one)
// with a value out of range, naming the row (from 1), the column and the loop file; empty
// when all fit.
QString FlexiRowRefusal(const CTextFile& loop, int rows, const QString& loopFile);

class LoopRunner {
public:
    // The board's parameters (read, and the few the run changes: m_bParallelLoop, m_nThreads,
    // m_strStatus), the board's controls, and the Lalanne change of this run if one was made.
    LoopRunner(CBoardParams& params, RunUi& ui, LalanneChange* lalanne = nullptr);

    // projectFlag 1: append each step's value to projectFile (unless the active file is itself
    // a project file). iOutAtEnd and iOutAfterFirst: line 1 of the output-control file when
    // the run was prepared.
    void RunLoop(int projectFlag, int iOutAtEnd, int iOutAfterFirst, const QString& projectFile);

    // Where the input file is saved during a run.
    QString BackupPath() const;

private:
    bool StepsValid();
    void Abort(bool removeBackup = true);
    void RunFlexiLoop();
    void RunSerialLoop();
    bool RunStep(int percent, const QString& arguments);
    bool AfterSuccessfulStep();
    void AppendProjectValue(float value);
    bool ReplaceInput(int line, int type, const void* value, const char* failureText);
    void EndBlock(long long startSeconds);

    CBoardParams& m_p;
    RunUi& m_ui;
    LalanneChange* m_lalanne;
    bool m_writeProject = false;
    QString m_projectFile;
    int m_iOutAfterFirst = 0;
    int m_parallelSteps = 0;  // steps a parallel run started, for the merge at the end
};

}  // namespace board
