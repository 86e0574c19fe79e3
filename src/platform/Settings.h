#pragma once
// The settings store that takes the place of the registry profile functions: one root
// (organisation "TALVEN", application "TALVEN") with sections such as "Parameters" and
// "Directories". Tests redirect it to an INI file in a temporary folder.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

QString GetProfileString(const QString& section, const QString& key,
                         const QString& defaultValue = QString());
int GetProfileInt(const QString& section, const QString& key, int defaultValue);
// Binary values (used for stored floating-point numbers); empty when the key is missing.
QByteArray GetProfileBinary(const QString& section, const QString& key);
bool HasProfileValue(const QString& section, const QString& key);

bool WriteProfileString(const QString& section, const QString& key, const QString& value);
bool WriteProfileInt(const QString& section, const QString& key, int value);
bool WriteProfileBinary(const QString& section, const QString& key, const QByteArray& value);
// Removes the value (a missing one is no error).
void RemoveProfileValue(const QString& section, const QString& key);

// Writes pending values to the store.
void SyncProfile();

// Notes kept per file, such as a change made in place that a kill may leave behind: one value
// per file in a section, under a key made of the file's identity (its folder's device and
// inode and its name), so that every path to the file finds it. A note written or forgotten is
// on disk when the call returns, so that a kill a moment later finds it as it is.
QString FileNoteKey(const QString& file);
// The key an older board kept a file's note under: made of the file's full path. Notes under
// it are still read and forgotten.
QString PathNoteKey(const QString& file);
void WriteFileNote(const QString& section, const QString& file, const QString& value);
void ForgetFileNote(const QString& section, const QString& file);
// The note of the file; empty when it has none.
QString FileNote(const QString& section, const QString& file);
// Every note of the section.
QStringList FileNotes(const QString& section);

// Redirects the store to an INI file (tests); an empty path restores the user's store.
void SetSettingsFile(const QString& iniPath);

}  // namespace platform
