/*
 * Keeps the program's settings in one QSettings store, made on first use as either the platform's
 * own store or an INI file set by SetSettingsFile, and reads and writes values under
 * "section/key". Notes about files are kept under hashed keys: one from the folder's device and
 * inode plus the file's name, with a second from the cleaned absolute path. Reading a note tries
 * the first key, then the second; forgetting removes both. SetSettingsFile syncs and drops the
 * current store, so the next access opens the new file.
 */
#include "platform/Settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <QSettings>
#include <memory>

namespace platform {
namespace {

// The INI path; while it is empty the platform's own store is used.
QString& SettingsFile()
{
    static QString path;
    return path;
}

// Made from whatever SettingsFile holds at the first call; a later path only counts after
// SetSettingsFile resets the store.
std::unique_ptr<QSettings>& Store()
{
    static std::unique_ptr<QSettings> store;
    if (!store) {
        if (SettingsFile().isEmpty())
            store = std::make_unique<QSettings>(QStringLiteral("TALVEN"), QStringLiteral("TALVEN"));
        else
            store = std::make_unique<QSettings>(SettingsFile(), QSettings::IniFormat);
    }
    return store;
}

// Section "View" and key "Zoom" give "View/Zoom", which QSettings takes as key Zoom in group View.
QString Key(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
}

}  // namespace

QString GetProfileString(const QString& section, const QString& key, const QString& defaultValue)
{
    const QVariant v = Store()->value(Key(section, key));
    // Only an absent key gives the default; a stored empty string is returned as empty.
    return v.isValid() ? v.toString() : defaultValue;
}

int GetProfileInt(const QString& section, const QString& key, int defaultValue)
{
    const QVariant v = Store()->value(Key(section, key));
    if (!v.isValid())
        return defaultValue;
    bool ok = false;
    const int value = v.toInt(&ok);
    // A stored value that is no integer, such as "abc", also gives the default.
    return ok ? value : defaultValue;
}

QByteArray GetProfileBinary(const QString& section, const QString& key)
{
    return Store()->value(Key(section, key)).toByteArray();
}

bool HasProfileValue(const QString& section, const QString& key)
{
    return Store()->contains(Key(section, key));
}

bool WriteProfileString(const QString& section, const QString& key, const QString& value)
{
    Store()->setValue(Key(section, key), value);
    // The status is the store's state after the set, which does not yet include errors that only a
    // later sync would meet.
    return Store()->status() == QSettings::NoError;
}

bool WriteProfileInt(const QString& section, const QString& key, int value)
{
    Store()->setValue(Key(section, key), value);
    return Store()->status() == QSettings::NoError;
}

bool WriteProfileBinary(const QString& section, const QString& key, const QByteArray& value)
{
    Store()->setValue(Key(section, key), value);
    return Store()->status() == QSettings::NoError;
}

void RemoveProfileValue(const QString& section, const QString& key)
{
    Store()->remove(Key(section, key));
}

void SyncProfile()
{
    Store()->sync();
}

QString FileNoteKey(const QString& file)
{
    // The file by its folder's device and inode and its own name: a board that reaches the
    // folder by another path (a bind mount, a linked folder) finds the same note. A link in
    // the file's own place is followed, as a save follows it. The name is taken as its bytes,
    // so any character (a TAB, a newline) makes a key.
    QFileInfo named(file);
    // At most 128 hops, so a loop of links ends.
    for (int depth = 0; depth < 128 && named.isSymLink(); ++depth)
        named.setFile(named.symLinkTarget());
    struct stat folder {};
    // When the folder cannot be reached, the key falls back to the cleaned path.
    if (::stat(QFile::encodeName(named.absolutePath()).constData(), &folder) != 0)
        return PathNoteKey(file);
    // Device 2049, inode 131 and name "a.txt" hash the text "file 2049 131 a.txt".
    const QByteArray identity = "file " + QByteArray::number(quint64(folder.st_dev)) + ' ' +
                                QByteArray::number(quint64(folder.st_ino)) + ' ' +
                                QFile::encodeName(named.fileName());
    return QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha1).toHex());
}

QString PathNoteKey(const QString& file)
{
    // cleanPath removes "." and ".." parts, so two spellings of one path give one key; links are
    // not followed here.
    const QString full = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    return QString::fromLatin1(
        QCryptographicHash::hash(full.toUtf8(), QCryptographicHash::Sha1).toHex());
}

void WriteFileNote(const QString& section, const QString& file, const QString& value)
{
    WriteProfileString(section, FileNoteKey(file), value);
    SyncProfile();
}

void ForgetFileNote(const QString& section, const QString& file)
{
    bool removed = false;
    // Both keys go, so FileNote's fallback to the path key cannot bring the note back.
    for (const QString& key : {FileNoteKey(file), PathNoteKey(file)}) {
        if (!HasProfileValue(section, key))
            continue;
        RemoveProfileValue(section, key);
        removed = true;
    }
    if (removed)
        SyncProfile();
}

QString FileNote(const QString& section, const QString& file)
{
    const QString key = FileNoteKey(file);
    if (HasProfileValue(section, key))
        return GetProfileString(section, key);
    // A note an older board kept under the file's path.
    return GetProfileString(section, PathNoteKey(file));
}

QStringList FileNotes(const QString& section)
{
    QStringList notes;
    Store()->beginGroup(section);
    // childKeys lists only the keys directly in the section, not those of its subgroups.
    for (const QString& key : Store()->childKeys())
        notes << Store()->value(key).toString();
    Store()->endGroup();
    return notes;
}

void SetSettingsFile(const QString& iniPath)
{
    // Pending writes reach the old file before the store is dropped.
    if (Store())
        Store()->sync();
    Store().reset();
    SettingsFile() = iniPath;
}

}  // namespace platform
