#pragma once
// The board's file pickers: each kind of file starts in the folder it was last chosen from,
// remembered under its own key in the "Directories" section.

#include <QString>
#include <functional>

class QWidget;

namespace board {

// The folder part of a path (before the last "/" or "\"); empty when there is none.
QString FolderOf(const QString& path);

// The folder stored under key, or fallback when none is stored.
QString RememberedFolder(const QString& key, const QString& fallback);

// Stores the folder of path under key.
void RememberFolder(const QString& key, const QString& path);

// One pick of one file: the picker shows caption and filter, proposes fileName and starts
// in the folder remembered under folderKey (fallbackFolder when none is stored).
struct FilePick {
    FilePick(QWidget* owner, const QString& caption, const QString& filter,
             const QString& fileName, const QString& folderKey, const QString& fallbackFolder)
        : owner(owner), caption(caption), filter(filter), fileName(fileName),
          folderKey(folderKey), fallbackFolder(fallbackFolder)
    {
    }
    // A name for a file that may not exist yet (a save picker that never asks before
    // replacing: the file is written, or read, later); otherwise an existing file. A
    // defaultSuffix (without ".") is added when the user types none.
    FilePick& MayBeNew(const QString& defaultSuffix = QString())
    {
        mayBeNew = true;
        suffix = defaultSuffix;
        return *this;
    }
    // A file the program is about to write: a save picker that asks before replacing an
    // existing file and adds defaultSuffix (without ".") when the user types none.
    FilePick& SaveAs(const QString& defaultSuffix)
    {
        mayBeNew = true;
        confirmOverwrite = true;
        suffix = defaultSuffix;
        return *this;
    }
    // The chosen file's folder is remembered under folderKey.
    FilePick& Remember()
    {
        remember = true;
        return *this;
    }
    // A chosen path the caller refuses (it has said why) counts as cancelled.
    FilePick& Accept(std::function<bool(const QString& path)> check)
    {
        accept = std::move(check);
        return *this;
    }

    QWidget* owner;
    QString caption;
    QString filter;
    QString fileName;
    QString folderKey;
    QString fallbackFolder;
    bool mayBeNew = false;
    bool confirmOverwrite = false;
    QString suffix;
    bool remember = false;
    std::function<bool(const QString& path)> accept;
};

// Shows the picker through the platform; the chosen path, or empty when cancelled or refused.
QString PickFile(const FilePick& pick);

}  // namespace board
