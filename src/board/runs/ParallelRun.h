#pragma once
// A loop run as one solver process per step, several at a time: the steps' processes are
// started one after the other with a pause between starts, at most the set number running
// at once, and the result and energy-error parts they leave are merged at the end.

#include <QString>
#include <QStringList>
#include <vector>

#include "board/settings/BoardParams.h"

namespace board {

class RunUi;

// Reads the result file's name from line 3 of the output-control file into resultName and
// deletes that file; the output-control file itself is left as it is.
void ResetParallelResult(const QString& outCtrFile, QString& resultName);

// The number of steps of loop mode 0, 1, 2 or 4 over the board's range (0 for any other).
int ParallelStepCount(const CBoardParams& p);

// Merges the parts of a run of so many steps: the result parts into resultFile (unless its
// folder is missing; with append after the rows already in it, else as a new file), the first
// line of each energy-error part into "energy_error.txt" of installDir. Parts merged are
// deleted. Nothing happens for a run of no step.
void MergeParallelParts(const QString& resultFile, const QString& installDir, int steps,
                        bool append, RunUi& ui);

// Removes the result parts ("<result file><k>.txt") and energy-error parts
// ("energy_error<k>.txt" of installDir) of the steps k = 1 to steps, the names a run of so
// many steps writes and merges; no other file.
void RemoveOwnParts(const QString& resultFile, const QString& installDir, int steps);

// A parallel loop whose output-control file asks for a project file: refused with a message
// (true), since the solvers would interleave their blocks in the one project file.
bool ParallelProjectRefused(const CBoardParams& p);

class ParallelRun {
public:
    ParallelRun(const CBoardParams& params, RunUi& ui);

    // Writes the input file step by step from the last down to the first (so it holds the
    // first step's values when the processes start), then runs every step's process and
    // returns when all have ended. A step whose solver could not run or did not succeed is
    // reported once all have ended.
    void Run();

    // The number of steps the run started (0 before Run, or for a loop that runs none).
    int StepCount() const { return m_steps; }

private:
    // One step's process, built before any is started.
    struct SolverProcess {
        int step = 0;      // the step's number, counted from 1
        float value = 0;   // the loop value of the step
        QStringList arguments;
    };

    SolverProcess BuildStep(int j, int sign);
    void ReplaceInput(int line, int type, const void* value, const char* failureText);

    const CBoardParams& m_p;
    RunUi& m_ui;
    int m_steps = 0;
};

}  // namespace board
