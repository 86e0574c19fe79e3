#pragma once
// One run of a solver program for one step of a serial loop: start it, wait while the
// board keeps answering, show the progress, and turn an unsuccessful end into a message.

#include <QString>
#include <QStringList>

#include "platform/ProgramRunner.h"
#include "platform/WinTypes.h"


namespace board {

// What the launcher touches on the board while a solver runs.
class SolverUi {
public:
    virtual ~SolverUi() = default;
    // Progress text " %d%% done" and the progress bar at the percentage.
    virtual void ShowProgress(int percent) = 0;
    // After an unsuccessful end: "Start" shown, progress text and bar hidden.
    virtual void SolverFailed() = 0;
};

struct SolverConfig {
    QString solverExe;  // the solver as the board names it (installation folder + "/TALVEN_1D.exe")
    QString workDir;    // working folder of the solver (the installation folder)
    bool silent = false;
};

// The text of a solver's exit code; empty for a code the table does not hold. Codes above
// 255 (the C-method's 700 to 705) stay in the table for solvers on other systems: on Linux
// an exit status holds only 0 to 255, so a solver here can never report them.
QString ExitCodeText(int code);

// "%s:\n\nCrash - Error Code %d (%X hex)\n%s" for the solver path and the code.
QString CrashMessage(const QString& solverPath, int code);

// The program actually started for the board's solver path (the Linux build without
// ".exe" when it is there).
QString ResolvedSolver(const QString& solverExe);
// True when the solver the board names is an executable file (found as ResolvedSolver finds it).
bool SolverCanStart(const QString& solverExe);

// "Cannot run: " and, for a program that is not there, every name it was looked for under and
// then the folder; for one that is there but did not start, its path and the system's reason.
QString NotStartedText(const QString& program, const QString& reason);

// The message for a solver that did not end with exit code 1 (not started, died of a
// signal, or another exit code); empty for a success. program is the path that was tried.
QString SolverFailureText(const QString& program, const platform::ProgramResult& result);

// The argument text as the solver's argument list (values separated by blanks).
QStringList SolverArguments(const QString& arguments);

// Shows the progress when it differs from the percentage shown last.
void ShowProgressOnce(SolverUi& ui, int percent);

// Runs the solver with the argument text (values separated by blanks; each becomes one
// argument) and waits for it. TRUE exactly when it ended with exit code 1.
BOOL RunSolver(const SolverConfig& config, SolverUi& ui, int percent, const QString& arguments);

// The percentage shown last, shared by every run since the program started (-1 at start).
int LastShownPercent();
void ResetLastShownPercent();

}  // namespace board
