#include "platform/FolderLock.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What keeps an entry of this kind from being the lock file; empty for a regular file.
QString KindProblem(mode_t mode)
{
    if (S_ISLNK(mode))
        return QStringLiteral("It is a symbolic link, which the board does not follow");
    if (!S_ISREG(mode))
        return QStringLiteral("It is not a regular file");
    return {};
}

// Opens the lock file as a regular file; -1 with the problem set when it cannot be.
int OpenRegular(const QByteArray& name, int access, QString* problem)
{
    // A link is not followed: it could lead anywhere, and two boards could then lock two
    // files for one folder. A pipe does not hold up the open.
    const int fd = ::open(name.constData(), access | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        const int error = errno;
        struct stat st {};
        *problem = ::lstat(name.constData(), &st) == 0 ? KindProblem(st.st_mode) : QString();
        if (problem->isEmpty())
            *problem = QStringLiteral("It cannot be opened: ") + SystemError(error);
        return -1;
    }
    struct stat st {};
    *problem = ::fstat(fd, &st) == 0 ? KindProblem(st.st_mode)
                                      : QStringLiteral("It cannot be opened: ") + SystemError(errno);
    if (!problem->isEmpty()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// 0, or the error of the attempt.
int TryLock(int fd)
{
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

}  // namespace

FolderLock::FolderLock(const QString& lockFile)
{
    const QByteArray name = QFile::encodeName(lockFile);
    // A lock needs no access to the file's bytes: opened for reading, a file the user may only
    // read (left by a board started as another user) locks as well.
    m_fd = OpenRegular(name, O_RDONLY | O_CREAT, &m_problem);
    if (m_fd < 0)
        return;
    int error = TryLock(m_fd);
    if (error == EBADF) {
        // A network file system that locks whole files through record locks gives an
        // exclusive one only to a writer.
        const int writer = OpenRegular(name, O_RDWR, &m_problem);
        ::close(m_fd);
        m_fd = writer;
        if (m_fd < 0)
            return;
        error = TryLock(m_fd);
    }
    if (error == 0) {
        m_state = State::Held;
        return;
    }
    if (error == EWOULDBLOCK)
        m_state = State::HeldElsewhere;
    else
        m_problem = QStringLiteral("It cannot be locked: ") + SystemError(error);
    ::close(m_fd);
    m_fd = -1;
}

FolderLock::~FolderLock()
{
    // Closing the file releases the lock; the file stays for the next program.
    if (m_fd >= 0)
        ::close(m_fd);
}

}  // namespace platform
