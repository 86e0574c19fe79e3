#pragma once
// The cheapest ways to do what the program's reads and saves do, as the floors the benchmarks
// measure them against: a bare read of a file split into lines, and a bare durable write
// (the bytes to a temporary file beside the target, one sync, the rename: nothing else).

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace bench {

// A fixture file written as it stands, before anything is measured.
inline void WriteFixture(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

inline bool DurableWrite(const QString& path, const QByteArray& bytes)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temp = target + ".tmp";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        p += n;
        left -= n;
    }
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok && ::rename(temp.constData(), target.constData()) == 0;
}

// Reads the file in pieces of 1 MiB and counts its lines; -1 when it cannot be read.
inline long long BareReadLines(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    std::vector<char> buffer(size_t(1) << 20);
    long long lines = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            ::close(fd);
            return -1;
        }
        if (n == 0)
            break;
        for (const char* p = buffer.data(); (p = static_cast<const char*>(std::memchr(
                                                 p, '\n', size_t(buffer.data() + n - p))));
             ++p)
            ++lines;
    }
    ::close(fd);
    return lines;
}

}  // namespace bench
