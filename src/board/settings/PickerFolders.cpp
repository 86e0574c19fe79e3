#include "board/settings/PickerFolders.h"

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

QString RememberedFolder(const QString& key, const QString& fallback)
{
    return platform::GetProfileString(kDirectories, key, fallback);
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
