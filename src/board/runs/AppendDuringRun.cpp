#include "board/runs/AppendDuringRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <unistd.h>

#include "board/output/OutputControl.h"
#include "platform/Settings.h"

namespace board {
namespace {

// One note per file, under a key made of its full path (a path holds characters a key may not).
const QString kSection = QStringLiteral("AppendDuringRun");
// The one note an older board kept for all files.
const QString kOldSection = QStringLiteral("Run");
const QString kOldKey = QStringLiteral("AppendDuringRun");

QString FullPath(const QString& file)
{
    return QDir::cleanPath(QFileInfo(file).absoluteFilePath());
}

// A board that runs: a live process of this program (a number taken over by another
// program after a restart is no board, nor is a killed board its parent has not yet reaped).
bool BoardRuns(pid_t pid)
{
    if (pid <= 0 || (::kill(pid, 0) != 0 && errno != EPERM))
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        const qsizetype name = line.lastIndexOf(')');
        if (name >= 0 && name + 2 < line.size() && (line[name + 2] == 'Z' || line[name + 2] == 'X'))
            return false;
    }
    const QString program = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    return program.isEmpty() || program == QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

// A note as stored: "process<TAB>new value<TAB>file". The file's name comes last and is all
// the rest, TABs and all.
struct AppendNote {
    bool read = false;
    QString process, newValue, file;
};
AppendNote ReadNote(const QString& text)
{
    AppendNote note;
    const qsizetype first = text.indexOf(QLatin1Char('\t'));
    const qsizetype second = first < 0 ? -1 : text.indexOf(QLatin1Char('\t'), first + 1);
    if (second < 0)
        return note;
    note.read = true;
    note.process = text.left(first);
    note.newValue = text.mid(first + 1, second - first - 1);
    note.file = text.mid(second + 1);
    return note;
}

// An older board's note becomes the note of its file, unless that file has one of its own.
void TakeOverOldNote()
{
    const QString old = platform::GetProfileString(kOldSection, kOldKey);
    if (!platform::HasProfileValue(kOldSection, kOldKey))
        return;
    const AppendNote note = ReadNote(old);
    if (note.read && platform::FileNote(kSection, note.file).isEmpty())
        platform::WriteProfileString(kSection, platform::FileNoteKey(note.file), old);
    platform::RemoveProfileValue(kOldSection, kOldKey);
    platform::SyncProfile();
}

}  // namespace

void NoteAppendDuringRun(const QString& outCtrFile, int newValue)
{
    // On disk before the file changes: a kill a moment later must find it.
    platform::WriteFileNote(kSection, outCtrFile,
                            QString::number(::getpid()) + QLatin1Char('\t') +
                                QString::number(newValue) + QLatin1Char('\t') +
                                FullPath(outCtrFile));
}

void ForgetAppendDuringRun(const QString& outCtrFile)
{
    platform::ForgetFileNote(kSection, outCtrFile);
}

QString AppendNoteOf(const QString& outCtrFile)
{
    return platform::FileNote(kSection, outCtrFile);
}

void GiveBackAppendLeftover(const QString& outCtrFile)
{
    TakeOverOldNote();
    const QString text = AppendNoteOf(outCtrFile);
    if (text.isEmpty())
        return;
    // A note that does not read tells nothing to undo; it would only stay for ever.
    const AppendNote note = ReadNote(text);
    bool pidOk = false, valueOk = false;
    const pid_t pid = static_cast<pid_t>(note.process.toLongLong(&pidOk));
    const int newValue = note.newValue.toInt(&valueOk);
    if (pidOk && pid != ::getpid() && BoardRuns(pid))
        return;  // another board's run, still going
    // The user may have chosen "Append" since: only the value the run wrote is undone.
    if (note.read && valueOk && newValue < 0 && ReadOutCtrInt(outCtrFile, 1) == -newValue)
        ReplaceOutCtrIOut(outCtrFile, newValue);
    ForgetAppendDuringRun(outCtrFile);
}

}  // namespace board
