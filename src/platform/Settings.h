#pragma once
// The settings store that takes the place of the registry profile functions: one root
// (organisation "TALVEN", application "TALVEN") with sections such as "Parameters" and
// "Directories". Tests redirect it to an INI file in a temporary folder.

#include <QByteArray>
#include <QString>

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

// Redirects the store to an INI file (tests); an empty path restores the user's store.
void SetSettingsFile(const QString& iniPath);

}  // namespace platform
