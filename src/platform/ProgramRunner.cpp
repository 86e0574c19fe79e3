#include "platform/ProgramRunner.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <deque>
#include <map>

#include <unistd.h>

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
    if (start.belowNormalPriority) {
        process.setChildProcessModifier([] {
            // Runs in the child between fork and exec; a failure only keeps the priority.
            const int ignored = nice(10);
            (void)ignored;
        });
    }
}

// How a process that has ended (or never started) ended.
ProgramResult Outcome(const QProcess& process, bool startFailed)
{
    ProgramResult result;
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

    process.start();
    // The start may fail synchronously (errorOccurred already emitted) or later.
    if (!startFailed && process.state() != QProcess::NotRunning)
        loop.exec();
    else if (!startFailed && process.error() == QProcess::FailedToStart)
        startFailed = true;

    return Outcome(process, startFailed);
}

ProgramResult RunProgramBlocking(const ProgramStart& start)
{
    QProcess process;
    Prepare(process, start);
    process.start();
    if (!process.waitForStarted(-1))
        return Outcome(process, true);
    process.waitForFinished(-1);
    return Outcome(process, false);
}

void WaitKeepingEvents(int milliseconds)
{
    if (milliseconds <= 0)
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
    QEventLoop* waiting = nullptr;

    void Ended(int tag, const QProcess& process, bool startFailed)
    {
        for (const auto& entry : ended)
            if (entry.first == tag)
                return;  // a failed start can be told twice (signal and state)
        ended.emplace_back(tag, Outcome(process, startFailed));
        if (waiting)
            waiting->quit();
    }
};

ProgramGroup::ProgramGroup() : m_impl(std::make_unique<Impl>()) {}

ProgramGroup::~ProgramGroup()
{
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
    Prepare(*process, start);
    QProcess* p = process.get();
    Impl* impl = m_impl.get();
    QObject::connect(p, &QProcess::errorOccurred, p, [impl, tag, p](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            impl->Ended(tag, *p, true);
    });
    QObject::connect(p, &QProcess::finished, p, [impl, tag, p] { impl->Ended(tag, *p, false); });
    m_impl->processes[tag] = std::move(process);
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
    m_impl->processes.erase(endedTag);
    *tag = endedTag;
    *result = outcome;
    return true;
}

}  // namespace platform
