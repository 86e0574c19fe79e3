#include "board/settings/PickerFolders.h"

#include <algorithm>

#include "board/settings/BoardParams.h"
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

}  // namespace board
