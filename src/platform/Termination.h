#pragma once
// Ending the program on a termination signal the way closing it ends it. A logout or a service
// manager sends SIGTERM, a terminal that goes away SIGHUP, Ctrl+C SIGINT; left to their
// default the program would vanish at once and leave the programs it waits for running, with
// their input copies in the installation folder. Instead the signal is turned into a call on
// the user-interface thread, the programs are stopped, their waits come back and clean up,
// the windows above the main one close as cancelled, and the program's own exit runs.

#include <QWidget>
#include <functional>

namespace platform {

// Catches SIGTERM, SIGHUP and SIGINT (one that is ignored when the program starts, as nohup
// ignores SIGHUP, stays ignored). The handler only notes the signal and writes its number
// to a socket pair; a notifier reads it on the user-interface thread and calls onSignal there,
// once, with the first signal. A second signal ends the program at once, as it would have
// without this.
void CatchTerminationSignals(std::function<void(int signal)> onSignal);
// The signals' default actions come back, the pair is closed, and the first signal and an
// ending begun by EndProgram are forgotten (tests; the program calls it before it ends by the
// signal itself).
void ReleaseTerminationSignals();
// The first termination signal that arrived, 0 while none has. Safe to ask at any time: a
// blocking wait, which runs no events, asks it to know that it must end.
int TerminationSignal();

// Ends the program. From the call on no message box waits for an answer (its text goes to
// standard error and it counts as answered as a box closed without a button), no program is
// started (a start counts as stopped), a wait that keeps events does not wait, and every
// program waited for is stopped. Then, in the event loop that runs: once no program is waited
// for, every modal window but the main one is closed (its exec() returns as cancelled); once
// none is left, the main window exists (mainWindow() is not null) and busy() is false,
// finish() runs, once. A second call does nothing.
void EndProgram(std::function<QWidget*()> mainWindow, std::function<bool()> busy,
                std::function<void()> finish);
// Whether EndProgram has been called.
bool ProgramEnding();

}  // namespace platform
