#include "board/settings/PickerFolders.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "board/settings/ParameterStore.h"
#include "platform/FilePicker.h"
#include "platform/Settings.h"

namespace board {

QString FolderOf(const QString& path)
{
    const int sep = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return sep < 0 ? QString() : path.left(sep);
}

namespace {

// Whether the folder lies in another installation than the board's own (its current folder):
// in a folder a board has worked in, that is, one holding a board's lock file. The folders are
// remembered for every installation of the user alike, so a picker would otherwise start among
// the other installation's files and a quick OK would write into them.
bool InAnotherInstallation(const QString& folder)
{
    const QString own = QDir::cleanPath(QDir::currentPath());
    QString dir = QDir::cleanPath(QDir(own).absoluteFilePath(folder));
    for (;;) {
        if (dir == own)
            return false;
        if (QFileInfo::exists(dir + QStringLiteral("/.talven-board.lock")))
            return true;
        const QString up = QFileInfo(dir).path();
        if (up == dir)
            return false;
        dir = up;
    }
}

}  // namespace

QString RememberedFolder(const QString& key, const QString& fallback)
{
    const QString folder = platform::GetProfileString(kDirectories, key);
    return folder.isEmpty() || InAnotherInstallation(folder) ? fallback : folder;
}

void RememberFolder(const QString& key, const QString& path)
{
    platform::WriteProfileString(kDirectories, key, FolderOf(path));
}

QString PickFile(const FilePick& pick)
{
    platform::FilePickerRequest r;
    r.owner = pick.owner;
    r.caption = pick.caption;
    r.filter = pick.filter;
    r.fileName = pick.fileName;
    r.directory = RememberedFolder(pick.folderKey, pick.fallbackFolder);
    r.confirmOverwrite = pick.confirmOverwrite;
    r.defaultSuffix = pick.suffix;
    const QString path =
        pick.mayBeNew ? platform::FilePicker().saveFile(r) : platform::FilePicker().openFile(r);
    if (path.isEmpty() || (pick.accept && !pick.accept(path)))
        return QString();
    if (pick.remember)
        RememberFolder(pick.folderKey, path);
    return path;
}

}  // namespace board
