#include "platform/Programs.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

QString ResolveProgram(const QString& folder, const QString& programName)
{
    QString name = programName;
    while (name.startsWith(QLatin1Char('\\')) || name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    const QDir dir(folder);
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) {
        const QString bare = dir.filePath(name.left(name.size() - 4));
        const QFileInfo info(bare);
        if (info.exists() && info.isFile())
            return bare;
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

bool OpenInTextEditor(const QString& path, bool wait)
{
    const QString program = TextEditorProgram();
    if (!wait)
        return QProcess::startDetached(program, {path});
    QProcess process;
    process.start(program, {path});
    if (!process.waitForStarted())
        return false;
    process.waitForFinished(-1);
    return true;
}

}  // namespace platform
