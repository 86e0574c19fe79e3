#include "platform/Termination.h"

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/ModalGuard.h"
#include "platform/ProgramRunner.h"

namespace platform {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

volatile sig_atomic_t g_signal = 0;
// Written by the handler, read by the notifier.
int g_pair[2] = {-1, -1};

struct Catcher {
    QPointer<QSocketNotifier> notifier;
    std::function<void(int)> onSignal;
    struct sigaction previous[std::size(kSignals)] = {};
    bool told = false;
};

Catcher*& Installed()
{
    static Catcher* catcher = nullptr;
    return catcher;
}

struct Ending {
    bool on = false;
    QPointer<QTimer> timer;
};

Ending& TheEnding()
{
    static Ending ending;
    return ending;
}

// Runs in the signal's context: only async-signal-safe calls.
extern "C" void OnTerminationSignal(int signal)
{
    if (g_signal != 0) {
        // Asked again while ending: the program ends now, as the signal would have ended it.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    g_signal = signal;
    const int saved = errno;
    const char byte = char(signal);
    if (::write(g_pair[1], &byte, 1) < 0) {
        // The pair is full only when a byte waits already: the notifier sees that one.
    }
    errno = saved;
}

}  // namespace

void CatchTerminationSignals(std::function<void(int signal)> onSignal)
{
    if (Installed())
        ReleaseTerminationSignals();
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_pair) != 0)
        return;
    auto* catcher = new Catcher;
    catcher->onSignal = std::move(onSignal);
    catcher->notifier = new QSocketNotifier(g_pair[0], QSocketNotifier::Read, qApp);
    QObject::connect(catcher->notifier, &QSocketNotifier::activated, catcher->notifier, [catcher] {
        char bytes[16];
        while (::read(g_pair[0], bytes, sizeof bytes) > 0) {
        }
        if (catcher->told || g_signal == 0)
            return;
        catcher->told = true;
        catcher->onSignal(g_signal);
    });
    Installed() = catcher;
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on: the program learns of the signal through the pair.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        ::sigaction(kSignals[i], nullptr, &catcher->previous[i]);
        // A signal ignored from the start stays ignored (nohup, a background job's SIGINT).
        if (catcher->previous[i].sa_handler != SIG_IGN)
            ::sigaction(kSignals[i], &action, nullptr);
    }
}

void ReleaseTerminationSignals()
{
    Catcher* catcher = Installed();
    if (catcher) {
        for (size_t i = 0; i < std::size(kSignals); ++i)
            ::sigaction(kSignals[i], &catcher->previous[i], nullptr);
        delete catcher->notifier.data();
        delete catcher;
        Installed() = nullptr;
        for (int& fd : g_pair) {
            ::close(fd);
            fd = -1;
        }
    }
    g_signal = 0;
    Ending& ending = TheEnding();
    delete ending.timer.data();
    ending.on = false;
}

int TerminationSignal()
{
    return g_signal;
}

bool ProgramEnding()
{
    return TheEnding().on;
}

void EndProgram(std::function<QWidget*()> mainWindow, std::function<bool()> busy,
                std::function<void()> finish)
{
    Ending& ending = TheEnding();
    if (ending.on)
        return;
    ending.on = true;
    StopWaitedPrograms();
    // Looked at from whatever event loop runs: a wait that comes back, a dialog's, the main one.
    auto* timer = new QTimer(qApp);
    ending.timer = timer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, mainWindow, busy, finish] {
        // The waits come back first: their callers clean up under the dialogs they run in.
        if (WaitingForPrograms() || WaitingForUserProgram())
            return;
        QWidget* main = mainWindow();
        bool closed = false;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w != main && w->isVisible() && w->isModal()) {
                // Its exec() returns once the handlers above it have; nothing is accepted.
                w->hide();
                closed = true;
            }
        }
        if (closed || !main || busy())
            return;
        timer->stop();
        timer->deleteLater();
        finish();
    });
    timer->start();
}

}  // namespace platform
