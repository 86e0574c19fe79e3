#include "platform/Settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <memory>

namespace platform {
namespace {

QString& SettingsFile()
{
    static QString path;
    return path;
}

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

QString Key(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
}

}  // namespace

QString GetProfileString(const QString& section, const QString& key, const QString& defaultValue)
{
    const QVariant v = Store()->value(Key(section, key));
    return v.isValid() ? v.toString() : defaultValue;
}

int GetProfileInt(const QString& section, const QString& key, int defaultValue)
{
    const QVariant v = Store()->value(Key(section, key));
    if (!v.isValid())
        return defaultValue;
    bool ok = false;
    const int value = v.toInt(&ok);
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
    const QString key = FileNoteKey(file);
    if (!HasProfileValue(section, key))
        return;
    RemoveProfileValue(section, key);
    SyncProfile();
}

QString FileNote(const QString& section, const QString& file)
{
    return GetProfileString(section, FileNoteKey(file));
}

void SetSettingsFile(const QString& iniPath)
{
    if (Store())
        Store()->sync();
    Store().reset();
    SettingsFile() = iniPath;
}

}  // namespace platform
