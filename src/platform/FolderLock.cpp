#include "platform/FolderLock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

FolderLock::FolderLock(const QString& lockFile)
{
    const QByteArray name = QFile::encodeName(lockFile);
    // A link is not followed (it could lead anywhere), and a pipe does not hold up the open.
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    m_fd = ::open(name.constData(), O_RDWR | O_CREAT | flags, 0644);
    // A file another user made, or a folder the user may read only: a lock taken for reading
    // is just as exclusive.
    if (m_fd < 0)
        m_fd = ::open(name.constData(), O_RDONLY | flags);
    if (m_fd < 0)
        return;
    int result;
    do {
        result = ::flock(m_fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        m_state = State::Held;
        return;
    }
    m_state = errno == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable;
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
