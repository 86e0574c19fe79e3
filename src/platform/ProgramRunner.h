#pragma once
// Starting an outside program and waiting for it while the window keeps painting. The
// program gets an argument list (never a shell string) and an explicit working folder.

#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

struct ProgramStart {
    QString program;          // full path of the program
    QStringList arguments;    // each argument as one item; nothing is interpreted by a shell
    QString workingFolder;    // the folder the program runs in
    bool silent = false;      // discard the program's output; otherwise it goes to our stdout
    bool belowNormalPriority = false;  // nice +10 in the child
};

enum class ProgramOutcome {
    Exited,          // ended on its own; exitCode holds its code
    FailedToStart,   // missing, not executable, or the start failed
    KilledBySignal,  // died of a signal; exitCode holds the signal number
};

struct ProgramResult {
    ProgramOutcome outcome = ProgramOutcome::FailedToStart;
    int exitCode = -1;
    QString errorText;  // the system's reason when the program could not be started

    // Success in the solvers' sense is decided by the caller; a program that did not start
    // or died of a signal never counts as having ended normally, whatever its exit code.
    bool exitedNormally() const { return outcome == ProgramOutcome::Exited; }
};

// Starts the program and waits for it to end in a local event loop, so windows repaint and
// enabled controls keep answering. Returns how it ended.
ProgramResult RunProgramAndWait(const ProgramStart& start);

}  // namespace platform
