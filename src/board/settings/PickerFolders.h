#pragma once
// The folders the board's file pickers start in. Each kind of file remembers the folder it
// was last chosen from under its own key in the "Directories" section.

#include <QString>

namespace board {

// The folder part of a path (before the last "/" or "\"); empty when there is none.
QString FolderOf(const QString& path);

// The folder stored under key, or fallback when none is stored.
QString RememberedFolder(const QString& key, const QString& fallback);

// Stores the folder of path under key.
void RememberFolder(const QString& key, const QString& path);

}  // namespace board
