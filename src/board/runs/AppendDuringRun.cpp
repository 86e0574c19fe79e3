#include "board/runs/AppendDuringRun.h"

#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <unistd.h>

#include "board/output/OutputControl.h"
#include "platform/Settings.h"

namespace board {
namespace {

const QString kSection = QStringLiteral("Run");
const QString kKey = QStringLiteral("AppendDuringRun");

void WriteNote(const QString& note)
{
    platform::WriteProfileString(kSection, kKey, note);
    // On disk before the file changes: a kill a moment later must find it.
    platform::SyncProfile();
}

// A board that runs: a live process of this program (a number taken over by another
// program after a restart is no board).
bool BoardRuns(pid_t pid)
{
    if (pid <= 0 || (::kill(pid, 0) != 0 && errno != EPERM))
        return false;
    const QString program = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    return program.isEmpty() || program == QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

}  // namespace

void NoteAppendDuringRun(const QString& outCtrFile, int newValue)
{
    WriteNote(QString::number(::getpid()) + QLatin1Char('\t') + QString::number(newValue) +
              QLatin1Char('\t') + outCtrFile);
}

void ForgetAppendDuringRun()
{
    if (!platform::GetProfileString(kSection, kKey).isEmpty())
        WriteNote(QString());
}

void GiveBackAppendLeftover()
{
    const QStringList note = platform::GetProfileString(kSection, kKey).split(QLatin1Char('\t'));
    if (note.size() != 3)
        return;
    bool pidOk = false, valueOk = false;
    const pid_t pid = static_cast<pid_t>(note[0].toLongLong(&pidOk));
    const int newValue = note[1].toInt(&valueOk);
    const QString& file = note[2];
    if (pidOk && pid != ::getpid() && BoardRuns(pid))
        return;  // another board's run, still going
    // The user may have chosen "Append" since: only the value the run wrote is undone.
    if (valueOk && newValue < 0 && ReadOutCtrInt(file, 1) == -newValue)
        ReplaceOutCtrIOut(file, newValue);
    WriteNote(QString());
}

}  // namespace board
