#include "platform/FileHead.h"

#include <QHash>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// What was found at a name, and the file's identity then.
struct HeadNote {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};
    QByteArray prefix;
    bool begins = false;
};

bool SameFile(const HeadNote& note, const struct stat& st, QByteArrayView prefix)
{
    return note.device == st.st_dev && note.inode == st.st_ino && note.size == st.st_size &&
           note.modified.tv_sec == st.st_mtim.tv_sec &&
           note.modified.tv_nsec == st.st_mtim.tv_nsec && note.prefix == prefix;
}

// Only the user-interface thread checks files; the notes are bounded so that a long session
// over many stacks does not grow without end.
QHash<QByteArray, HeadNote>& Notes()
{
    static QHash<QByteArray, HeadNote> notes;
    return notes;
}
constexpr qsizetype kMostNotes = 1 << 20;

bool ReadBegins(const QByteArray& native, QByteArrayView prefix)
{
    // Not blocking: a pipe put in the file's place between the stat and the open is looked at,
    // never waited on.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    QByteArray head(prefix.size(), '\0');
    qsizetype got = 0;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        while (got < head.size()) {
            const ssize_t r = ::read(fd, head.data() + got, size_t(head.size() - got));
            if (r > 0)
                got += r;
            else if (r < 0 && errno == EINTR)
                continue;
            else
                break;
        }
    }
    ::close(fd);
    return got == prefix.size() && QByteArrayView(head) == prefix;
}

}  // namespace

FileKind NativeFileBeginsWith(const QByteArray& native, QByteArrayView prefix, bool* begins)
{
    *begins = false;
    struct stat st {};
    if (native.isEmpty() || ::stat(native.constData(), &st) != 0)
        return FileKind::Missing;
    if (!S_ISREG(st.st_mode))
        return FileKind::NotRegular;
    QHash<QByteArray, HeadNote>& notes = Notes();
    const auto found = notes.constFind(native);
    if (found != notes.cend() && SameFile(*found, st, prefix)) {
        *begins = found->begins;
        return FileKind::Regular;
    }
    *begins = ReadBegins(native, prefix);
    if (notes.size() >= kMostNotes)
        notes.clear();
    notes.insert(native, HeadNote{st.st_dev, st.st_ino, st.st_size, st.st_mtim,
                                  prefix.toByteArray(), *begins});
    return FileKind::Regular;
}

}  // namespace platform
