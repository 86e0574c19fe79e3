#pragma once
// Starting an outside program and waiting for it, while the window keeps painting or (for a
// blocking start) not. The program gets an argument list (never a shell string) and an explicit working folder.
// Every program started here ends with the board, a board killed included.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QProcess;

namespace platform {

struct ProgramStart {
    QString program;          // full path of the program
    QStringList arguments;    // each argument as one item; nothing is interpreted by a shell
    QString workingFolder;    // the folder the program runs in
    bool silent = false;      // discard the program's output; otherwise it goes to our stdout
    bool belowNormalPriority = false;  // nice +10 in the child
    // Killed with the board, even by a kill no handler sees (a solver left running would
    // write into the files of the next board's run). Off for an editor the user works in:
    // the user's unsaved text outlives a board that died.
    bool endsWithBoard = true;
};

enum class ProgramOutcome {
    Exited,          // ended on its own; exitCode holds its code
    FailedToStart,   // missing, not executable, or the start failed
    KilledBySignal,  // died of a signal; exitCode holds the signal number
    Stopped,         // ended by StopWaitedPrograms (the user stopped it, or the board closed)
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
// enabled controls keep answering. Returns how it ended. While the program ends (EndProgram)
// nothing is started: the outcome is Stopped.
ProgramResult RunProgramAndWait(const ProgramStart& start);

// Ends every program that RunProgramAndWait or a ProgramGroup is waiting for: each is asked
// to end (SIGTERM) and killed when it has not ended after a short grace. Their waits return
// with the outcome Stopped once the program is gone. Programs started later are not touched.
void StopWaitedPrograms();
// Asks one program to end (SIGTERM) and kills it when it has not ended after that grace; the
// caller's wait sees it end.
void StopProgram(QProcess& process);
// Whether a program is being waited for in a local event loop.
bool WaitingForPrograms();

// Starts the program and waits for it to end without running events: the windows of the
// program neither paint nor answer meanwhile (a script the user works with in its own
// console, which the board must not run into). Returns how it ended; a termination signal
// stops it (WaitBlocking).
ProgramResult RunProgramBlocking(const ProgramStart& start);

// Waits for a started process to end without running events. A termination signal ends the
// wait: the program is asked to end and killed after a short grace; false then.
bool WaitBlocking(QProcess& process);

// Waits so many milliseconds in a local event loop, so windows keep painting meanwhile; not
// at all while the program ends.
void WaitKeepingEvents(int milliseconds);

// Several programs running at once: each is started without waiting, and the caller waits
// for whichever ends first. The waits run a local event loop, so windows keep painting.
// Programs still running when the group is destroyed are waited for, never killed, unless
// StopWaitedPrograms has ended them.
class ProgramGroup {
public:
    ProgramGroup();
    ~ProgramGroup();
    ProgramGroup(const ProgramGroup&) = delete;
    ProgramGroup& operator=(const ProgramGroup&) = delete;

    // Starts the program under the caller's tag. A program that cannot start counts as
    // ended at once (FailedToStart): the next WaitForAny hands it back; so does one not
    // started because the program ends (Stopped).
    void Start(int tag, const ProgramStart& start);

    // Programs started and not yet handed back by WaitForAny.
    int Outstanding() const;

    // Waits until one of the outstanding programs has ended and hands back its tag and how
    // it ended. False when none is outstanding.
    bool WaitForAny(int* tag, ProgramResult* result);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
