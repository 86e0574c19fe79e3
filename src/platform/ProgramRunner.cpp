#include "platform/ProgramRunner.h"

#include <QEventLoop>
#include <QProcess>

#include <unistd.h>

namespace platform {

ProgramResult RunProgramAndWait(const ProgramStart& start)
{
    ProgramResult result;
    QProcess process;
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

}  // namespace platform
