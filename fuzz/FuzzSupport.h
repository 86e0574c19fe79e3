#pragma once
// What the fuzz targets share: messages answered at once without a window, and one scratch
// file per process that receives the bytes of each input. A target includes this once.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdlib>

#include "platform/MessageBox.h"
#include "platform/Settings.h"

namespace fuzz {

inline void Silence()
{
    platform::SetMessageBoxHandler(
        [](QWidget*, const QString&, const QString&, unsigned) { return int(platform::IDOK); });
}

inline QString ScratchPath(const char* suffix)
{
    // A memory file system where there is one: the writers sync their files.
    const QString dir = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                                   : QDir::tempPath();
    return dir + QStringLiteral("/talven_fuzz_%1%2")
                                  .arg(QCoreApplication::applicationPid())
                                  .arg(QString::fromLatin1(suffix));
}

inline bool WriteScratch(const QString& path, const uint8_t* data, size_t size)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size);
}

// The rest of an input after its first byte (which picks a variant) into the scratch file;
// false for an empty input or when the file cannot be written.
inline bool WriteAfterPick(const QString& path, const uint8_t* data, size_t size)
{
    return size >= 1 && WriteScratch(path, data + 1, size - 1);
}

}  // namespace fuzz

// Called once before the first input, by libFuzzer and by the corpus replay alike. What a
// target notes in the settings (a run's change in place) goes to a file of its own, never into
// the user's settings, and is removed with the process.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Silence();
    platform::SetSettingsFile(fuzz::ScratchPath(".ini"));
    std::atexit([] { QFile::remove(fuzz::ScratchPath(".ini")); });
    return 0;
}
