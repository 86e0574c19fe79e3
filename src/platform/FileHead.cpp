#include "platform/FileHead.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

FileKind ReadNativeFileHead(const QByteArray& native, qsizetype n, QByteArray* head)
{
    head->clear();
    if (native.isEmpty())
        return FileKind::Missing;
    // Not blocking: a pipe put in a file's place is looked at, never waited on.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        struct stat st {};
        return ::stat(native.constData(), &st) == 0 ? FileKind::NotRegular : FileKind::Missing;
    }
    struct stat st {};
    FileKind kind = FileKind::NotRegular;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        kind = FileKind::Regular;
        head->resize(n);
        qsizetype got = 0;
        while (got < n) {
            const ssize_t r = ::read(fd, head->data() + got, size_t(n - got));
            if (r > 0)
                got += r;
            else if (r < 0 && errno == EINTR)
                continue;
            else
                break;
        }
        head->resize(got);
    }
    ::close(fd);
    return kind;
}

}  // namespace platform
