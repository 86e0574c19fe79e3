#include "platform/ProgramRunner.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <map>
#include <vector>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

#include "platform/Termination.h"

namespace platform {

namespace {

// Program, arguments, working folder, output and priority of the start, on a process that
// has not been started yet.
void Prepare(QProcess& process, const ProgramStart& start)
{
    process.setProgram(start.program);
    process.setArguments(start.arguments);
    process.setWorkingDirectory(start.workingFolder);
    if (start.silent) {
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
    } else {
        process.setProcessChannelMode(QProcess::ForwardedChannels);
    }
    process.setStandardInputFile(QProcess::nullDevice());
    const bool lower = start.belowNormalPriority;
    const bool endsWithBoard = start.endsWithBoard;
    const pid_t board = getpid();
    process.setChildProcessModifier([lower, endsWithBoard, board] {
        // Runs in the child between fork and exec. A program the board waits for ends with
        // the board even when the board is killed, which no handler sees: left running, a
        // solver would go on writing the result and control files that a board started again
        // works on. A board already gone by now gets no program at all.
        if (endsWithBoard) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != board)
                _exit(127);
        }
        if (lower) {
            // A failure only keeps the priority.
            const int ignored = nice(10);
            (void)ignored;
        }
    });
}

// How long a program asked to end may take before it is killed.
constexpr int kStopGraceMs = 3000;

// A program being waited for, and how its wait learns that it was stopped.
struct Waited {
    QProcess* process;
    std::function<void()> markStopped;
};

std::vector<Waited>& WaitedPrograms()
{
    static std::vector<Waited> waited;
    return waited;
}

// Counts a process as waited for while it lives.
class WaitedScope {
public:
    WaitedScope(QProcess* process, std::function<void()> markStopped) : m_process(process)
    {
        WaitedPrograms().push_back({process, std::move(markStopped)});
    }
    ~WaitedScope()
    {
        auto& list = WaitedPrograms();
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [this](const Waited& w) { return w.process == m_process; }),
                   list.end());
    }
    WaitedScope(const WaitedScope&) = delete;
    WaitedScope& operator=(const WaitedScope&) = delete;

private:
    QProcess* m_process;
};

ProgramResult Stopped()
{
    ProgramResult result;
    result.outcome = ProgramOutcome::Stopped;
    return result;
}

// How a process that has ended (or never started) ended.
ProgramResult Outcome(const QProcess& process, bool startFailed, bool stopped = false)
{
    ProgramResult result;
    if (stopped && !startFailed)
        return Stopped();
    if (startFailed) {
        result.outcome = ProgramOutcome::FailedToStart;
        result.errorText = process.errorString();
        return result;
    }
    if (process.exitStatus() == QProcess::CrashExit) {
        result.outcome = ProgramOutcome::KilledBySignal;
        result.exitCode = process.exitCode();
        return result;
    }
    result.outcome = ProgramOutcome::Exited;
    result.exitCode = process.exitCode();
    return result;
}

}  // namespace

ProgramResult RunProgramAndWait(const ProgramStart& start)
{
    // A program that ends starts nothing more.
    if (ProgramEnding())
        return Stopped();
    QProcess process;
    Prepare(process, start);

    QEventLoop loop;
    bool startFailed = false;
    QObject::connect(&process, &QProcess::errorOccurred, &loop,
                     [&](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) {
                             startFailed = true;
                             loop.quit();
                         }
                     });
    QObject::connect(&process, &QProcess::finished, &loop, [&loop] { loop.quit(); });

    bool stopped = false;
    const WaitedScope waited(&process, [&stopped] { stopped = true; });
    process.start();
    // The start may fail synchronously (errorOccurred already emitted) or later.
    if (!startFailed && process.state() != QProcess::NotRunning)
        loop.exec();
    else if (!startFailed && process.error() == QProcess::FailedToStart)
        startFailed = true;
    // The loop also ends when the whole application is told to quit: the program goes then.
    if (process.state() != QProcess::NotRunning) {
        stopped = true;
        process.kill();
        process.waitForFinished(-1);
    }

    return Outcome(process, startFailed, stopped);
}

void StopWaitedPrograms()
{
    // A copy: a program that ends at once may end its wait's registration meanwhile.
    const std::vector<Waited> waited = WaitedPrograms();
    for (const Waited& w : waited) {
        w.markStopped();
        StopProgram(*w.process);
    }
}

void StopProgram(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    QProcess* const p = &process;
    QTimer::singleShot(kStopGraceMs, p, [p] {
        if (p->state() != QProcess::NotRunning)
            p->kill();
    });
}

bool WaitingForPrograms()
{
    return !WaitedPrograms().empty();
}

ProgramResult RunProgramBlocking(const ProgramStart& start)
{
    if (ProgramEnding() || TerminationSignal())
        return Stopped();
    QProcess process;
    Prepare(process, start);
    process.start();
    if (!process.waitForStarted(-1))
        return Outcome(process, true);
    if (!WaitBlocking(process))
        return Stopped();
    return Outcome(process, false);
}

bool WaitBlocking(QProcess& process)
{
    // No event runs here, so the termination notice cannot arrive: the signal itself is
    // looked at between short waits.
    while (!process.waitForFinished(100)) {
        if (process.state() == QProcess::NotRunning)
            return true;
        if (TerminationSignal()) {
            process.terminate();
            if (!process.waitForFinished(kStopGraceMs)) {
                process.kill();
                process.waitForFinished(-1);
            }
            return false;
        }
    }
    return true;
}

void WaitKeepingEvents(int milliseconds)
{
    if (milliseconds <= 0 || ProgramEnding())
        return;
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

struct ProgramGroup::Impl {
    // Every process started and not yet handed back, by tag.
    std::map<int, std::unique_ptr<QProcess>> processes;
    // Tags of processes that have ended, in the order they ended, with their outcome.
    std::deque<std::pair<int, ProgramResult>> ended;
    // Registrations as waited-for programs, by tag; the tags StopWaitedPrograms has ended.
    std::map<int, std::unique_ptr<WaitedScope>> waited;
    std::map<int, bool> stopped;
    QEventLoop* waiting = nullptr;

    void Ended(int tag, const QProcess& process, bool startFailed)
    {
        for (const auto& entry : ended)
            if (entry.first == tag)
                return;  // a failed start can be told twice (signal and state)
        ended.emplace_back(tag, Outcome(process, startFailed, stopped[tag]));
        if (waiting)
            waiting->quit();
    }
};

ProgramGroup::ProgramGroup() : m_impl(std::make_unique<Impl>()) {}

ProgramGroup::~ProgramGroup()
{
    m_impl->waited.clear();
    for (auto& [tag, process] : m_impl->processes) {
        (void)tag;
        QObject::disconnect(process.get(), nullptr, nullptr, nullptr);
        if (process->state() != QProcess::NotRunning)
            process->waitForFinished(-1);
    }
}

void ProgramGroup::Start(int tag, const ProgramStart& start)
{
    auto process = std::make_unique<QProcess>();
    Impl* impl = m_impl.get();
    if (ProgramEnding()) {
        // Never started: handed back at once as stopped.
        m_impl->processes[tag] = std::move(process);
        m_impl->stopped[tag] = true;
        m_impl->ended.emplace_back(tag, Stopped());
        return;
    }
    Prepare(*process, start);
    QProcess* p = process.get();
    QObject::connect(p, &QProcess::errorOccurred, p, [impl, tag, p](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            impl->Ended(tag, *p, true);
    });
    QObject::connect(p, &QProcess::finished, p, [impl, tag, p] { impl->Ended(tag, *p, false); });
    m_impl->processes[tag] = std::move(process);
    m_impl->stopped[tag] = false;
    m_impl->waited[tag] =
        std::make_unique<WaitedScope>(p, [impl, tag] { impl->stopped[tag] = true; });
    p->start();
    if (p->state() == QProcess::NotRunning && p->error() == QProcess::FailedToStart)
        impl->Ended(tag, *p, true);
}

int ProgramGroup::Outstanding() const
{
    return int(m_impl->processes.size());
}

bool ProgramGroup::WaitForAny(int* tag, ProgramResult* result)
{
    if (m_impl->processes.empty())
        return false;
    while (m_impl->ended.empty()) {
        QEventLoop loop;
        m_impl->waiting = &loop;
        // Looks again at least once a second, whatever wakes the loop or not.
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        m_impl->waiting = nullptr;
    }
    const auto [endedTag, outcome] = m_impl->ended.front();
    m_impl->ended.pop_front();
    // The local loop has returned, so no signal of this process is being delivered now.
    m_impl->waited.erase(endedTag);
    m_impl->processes.erase(endedTag);
    m_impl->stopped.erase(endedTag);
    *tag = endedTag;
    *result = outcome;
    return true;
}

}  // namespace platform
