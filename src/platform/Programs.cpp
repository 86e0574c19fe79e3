#include "platform/Programs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <functional>

#include "platform/MessageBox.h"
#include "platform/ModalGuard.h"
#include "platform/Termination.h"

namespace platform {

namespace {

// A file of the folder whose name equals name ignoring case; empty when there is none. The
// first in name order wins, so the choice does not depend on the order the folder lists.
QString FileIgnoringCase(const QDir& dir, const QString& name)
{
    for (const QString& entry : dir.entryList(QDir::Files, QDir::Name))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return QString();
}

bool IsFile(const QString& path)
{
    return QFileInfo(path).isFile();
}

}  // namespace

QStringList ProgramCandidates(const QString& programName)
{
    QString name = programName;
    while (name.startsWith(QLatin1Char('\\')) || name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    QStringList names;
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        names << name.left(name.size() - 4);
    names << name;
    return names;
}

QString ResolveProgram(const QString& folder, const QString& programName)
{
    const QDir dir(folder);
    const QStringList names = ProgramCandidates(programName);
    const QString name = names.last();
    for (const QString& candidate : names)
        if (IsFile(dir.filePath(candidate)))
            return dir.filePath(candidate);
    // Batch and control files name programs without regard to case: "TALVEN_1d" finds "TALVEN_1D".
    for (const QString& candidate : names) {
        const QString found = FileIgnoringCase(dir, candidate);
        if (!found.isEmpty())
            return found;
    }
    return dir.filePath(name);
}

QString FindProgramOnPath(const QString& programName)
{
    QString found = QStandardPaths::findExecutable(programName);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(programName.toLower());
    return found;
}

QString FileArgument(const QString& path)
{
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

QString TextEditorProgram()
{
    const QString configured = qEnvironmentVariable("TALVEN_EDITOR");
    if (!configured.isEmpty())
        return configured;
    for (const char* editor : {"mousepad", "gedit", "kate", "xed", "scite"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(editor));
        if (!found.isEmpty())
            return found;
    }
    return QStringLiteral("xdg-open");
}

void ReportProgramNotStarted(const QString& what, const QString& tried, const QString& howToChoose)
{
    ShowPlatformMessageBox(QApplication::activeWindow(),
                           what + QStringLiteral("\n\nTried: ") + tried + QStringLiteral("\n\n") +
                               howToChoose,
                           QStringLiteral("Error"), MB_TASKMODAL | MB_ICONERROR);
}

namespace {

void ReportNoEditor(const QString& program, const QString& path)
{
    ReportProgramNotStarted(
        QStringLiteral("No text editor could be started to open:\n") + path,
        program + QLatin1Char(' ') + path,
        QStringLiteral("Name an editor program in the environment variable TALVEN_EDITOR (for "
                       "example TALVEN_EDITOR=gedit) before starting TALVEN. The script's "
                       "\"Edit\" button uses the editor field of General Settings."));
}

bool IsDesktopOpener(const QString& program)
{
    return QFileInfo(program).fileName() == QLatin1String("xdg-open");
}

// Starts a program on one argument without waiting for it. xdg-open, say, hands the argument
// to whatever the desktop names and ends at once: its exit code tells whether anything could
// open it, so failed runs when the start fails or when the program ends with an error.
bool StartWatched(const QString& program, const QString& argument, std::function<void()> failed)
{
    auto* process = new QProcess(qApp);
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0)
                             failed();
                         process->deleteLater();
                     });
    process->start(program, {argument});
    if (process->waitForStarted())
        return true;
    delete process;
    failed();
    return false;
}

}  // namespace

bool OpenInTextEditor(const QString& path, bool wait)
{
    const QString program = TextEditorProgram();
    const QString argument = FileArgument(path);
    const auto failed = [program, argument] { ReportNoEditor(program, argument); };
    if (!wait && IsDesktopOpener(program))
        return StartWatched(program, argument, failed);
    if (!wait) {
        if (QProcess::startDetached(program, {argument}))
            return true;
        failed();
        return false;
    }
    QProcess process;
    process.start(program, {argument});
    if (!process.waitForStarted()) {
        failed();
        return false;
    }
    WaitForUserProgram(process, QStringLiteral("the text editor"),
                       program + QLatin1Char(' ') + argument);
    // Stopped by a termination signal: it was there, and the program ends.
    if (TerminationSignal() || ProgramEnding())
        return true;
    if (IsDesktopOpener(program) &&
        (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)) {
        failed();
        return false;
    }
    return true;
}

bool OpenInBrowser(const QUrl& url)
{
    const QString opener = QStringLiteral("xdg-open");
    // A file goes as a file address of its absolute path: a relative one might begin with "-".
    QUrl address = url;
    if (url.isLocalFile() || url.isRelative()) {
        address = QUrl::fromLocalFile(
            FileArgument(url.isLocalFile() ? url.toLocalFile() : url.path()));
        address.setFragment(url.fragment());
    }
    const QString target = address.toString();
    return StartWatched(opener, target, [opener, target] {
        ReportProgramNotStarted(
            QStringLiteral("The user guide could not be opened in a web browser:\n") + target,
            opener + QLatin1Char(' ') + target,
            QStringLiteral("Choose the desktop's web browser (for example with \"xdg-settings set "
                           "default-web-browser firefox.desktop\"), or open the guide's file by "
                           "hand."));
    });
}

}  // namespace platform
