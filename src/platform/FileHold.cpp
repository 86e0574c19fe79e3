#include "platform/FileHold.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// The holds of this process; a save looks here for the one on the file it replaces.
std::vector<FileHold*>& Holds()
{
    static std::vector<FileHold*> holds;
    return holds;
}

int OpenForLock(const QString& path)
{
    // A pipe or a device is never waited on; what is opened must be a regular file.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SameFile(int fd, const struct stat& other)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && st.st_dev == other.st_dev && st.st_ino == other.st_ino;
}

int Lock(int fd, int operation)
{
    int result;
    do {
        result = ::flock(fd, operation | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

// Held here: one of this process's holds is on the file open at fd.
bool HeldHere(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    return std::any_of(Holds().begin(), Holds().end(),
                       [&](const FileHold* hold) { return hold->HoldsFile(st); });
}

}  // namespace

FileHold::~FileHold()
{
    Release();
}

bool FileHold::HoldsFile(const struct stat& st) const
{
    return m_fd >= 0 && SameFile(m_fd, st);
}

FileHold::Result FileHold::Take(const QString& path)
{
    Release();
    // Another board asking whether the file is held takes a shared lock for a moment: only
    // that is waited out, never a hold.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const int fd = OpenForLock(path);
        if (fd < 0)
            return Result::NotTaken;
        if (HeldHere(fd)) {
            ::close(fd);
            return Result::NotTaken;
        }
        const int locked = Lock(fd, LOCK_EX);
        if (locked != 0) {
            const bool onlyAsked = locked == EWOULDBLOCK && Lock(fd, LOCK_SH) == 0;
            ::close(fd);
            if (locked != EWOULDBLOCK)
                return Result::NotTaken;  // a file system without locks
            if (!onlyAsked)
                return Result::HeldElsewhere;
            ::usleep(1000);
            continue;
        }
        // A save of another board may have put a new file at the name between the open and
        // the lock: the lock must be on the file that stands there.
        struct stat named {};
        if (::stat(QFile::encodeName(path).constData(), &named) != 0 || !SameFile(fd, named)) {
            ::close(fd);
            continue;
        }
        m_fd = fd;
        Holds().push_back(this);
        return Result::Taken;
    }
    return Result::HeldElsewhere;
}

void FileHold::Release()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    Holds().erase(std::remove(Holds().begin(), Holds().end(), this), Holds().end());
}

FileHold* FileHold::HoldingFileAt(const QByteArray& target)
{
    struct stat st {};
    if (Holds().empty() || ::stat(target.constData(), &st) != 0)
        return nullptr;
    for (FileHold* hold : Holds())
        if (hold->HoldsFile(st))
            return hold;
    return nullptr;
}

void FileHold::PassTo(int lockedFd)
{
    // The new file is locked already (a save locks its file from its making); locking it
    // again on the same descriptor keeps that lock.
    Lock(lockedFd, LOCK_EX);
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = lockedFd;
}

bool HeldElsewhere(const QString& path)
{
    const int fd = OpenForLock(path);
    if (fd < 0)
        return false;
    bool held = false;
    if (!HeldHere(fd)) {
        // A shared lock for a moment: refused only while someone holds the file.
        held = Lock(fd, LOCK_SH) == EWOULDBLOCK;
    }
    ::close(fd);
    return held;
}

QString HeldElsewhereText(const QString& path)
{
    return path + QStringLiteral("\nA calculation of another board uses this file: it changes "
                                 "the file while it runs.\nNothing was written; try again when "
                                 "that calculation has ended.");
}

}  // namespace platform
