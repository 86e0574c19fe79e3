#include "platform/SafeFile.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {

namespace {

FileKind KindOfMode(mode_t mode)
{
    return S_ISREG(mode) ? FileKind::Regular : FileKind::NotRegular;
}

// Opens without waiting (a pipe with no writer would block a plain open) and keeps the
// descriptor only when it is a regular file; -1 otherwise, kind telling why.
int OpenRegularDescriptor(const QString& path, int flags, FileKind& kind)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        kind = FileKind::Missing;
        return -1;
    }
    kind = KindOfMode(st.st_mode);
    if (kind != FileKind::Regular)
        return -1;
    const int fd = ::open(native.constData(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        kind = FileKind::NotRegular;
        ::close(fd);
        return -1;
    }
    // O_NONBLOCK stays: reads and writes of a regular file never wait and ignore it.
    return fd;
}

}  // namespace

FileKind KindOfFile(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return FileKind::Missing;
    return KindOfMode(st.st_mode);
}

QString WriteFailureReason(const QString& path, int err)
{
    // What stands in the way now says more than the call's code: a folder that vanished or a
    // file system mounted read-only show as "no such file" or "permission denied".
    if (KindOfFile(path) == FileKind::NotRegular)
        return QStringLiteral("A folder, pipe or device stands where the file should be.");
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("The folder does not exist.");
    struct statvfs fs {};
    if (err == EROFS ||
        (::statvfs(QFile::encodeName(folder).constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY)))
        return QStringLiteral("The file system is read-only.");
    switch (err) {
    case ENOSPC:
        return QStringLiteral("No space left on the disk.");
    case EDQUOT:
        return QStringLiteral("The disk quota is used up.");
    case EFBIG:
        return QStringLiteral("The file is larger than this disk or process may write.");
    case EACCES:
    case EPERM:
    case 0:
        // A refusal without a code is mostly the temporary file's writer declining to replace
        // a file that may not be written.
        if (info.exists() && !info.isWritable())
            return QStringLiteral("The file is read-only.");
        if (!QFileInfo(folder).isWritable())
            return QStringLiteral("The folder is read-only (no permission to write in it).");
        return err ? QStringLiteral("No permission to write it.")
                   : QStringLiteral("The reason is unknown.");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("The folder does not exist.");
    default:
        return QString::fromLocal8Bit(std::strerror(err)) + QLatin1Char('.');
    }
}

bool OpenRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode, FileKind* kind)
{
    FileKind k = FileKind::Missing;
    const int flags = (mode & QIODevice::WriteOnly) ? O_RDWR : O_RDONLY;
    const int fd = path.isEmpty() ? -1 : OpenRegularDescriptor(path, flags, k);
    if (kind)
        *kind = k;
    if (fd < 0)
        return false;
    file.setFileName(path);
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool IsReadableFile(const QString& path)
{
    QFile f;
    return OpenRegularFile(f, path, QIODevice::ReadOnly);
}

bool ReadRegularFile(const QString& path, QByteArray* bytes, FileKind* kind)
{
    QFile f;
    if (!OpenRegularFile(f, path, QIODevice::ReadOnly, kind))
        return false;
    QByteArray all = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    *bytes = std::move(all);
    return true;
}

bool CanWriteFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    FileKind kind = FileKind::Missing;
    const int fd = OpenRegularDescriptor(path, O_WRONLY | O_APPEND, kind);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    if (kind != FileKind::Missing)
        return false;
    // Not there yet: create it, exclusively, so that nothing that appeared meanwhile is opened.
    const int created = ::open(QFile::encodeName(path).constData(),
                               O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (created < 0)
        return false;
    ::close(created);
    return true;
}

bool AppendToFile(const QString& path, const QByteArray& bytes, QString* error)
{
    FileKind kind = FileKind::Missing;
    int fd = path.isEmpty() ? -1 : OpenRegularDescriptor(path, O_WRONLY | O_APPEND, kind);
    if (fd < 0 && kind == FileKind::Missing && !path.isEmpty())
        fd = ::open(QFile::encodeName(path).constData(),
                    O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        const int openError = errno;
        if (error)
            *error = WriteFailureReason(path, kind == FileKind::NotRegular ? 0 : openError);
        return false;
    }
    struct stat st {};
    const off_t oldSize = ::fstat(fd, &st) == 0 ? st.st_size : -1;
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    int err = 0;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            err = n < 0 ? errno : ENOSPC;
            break;
        }
        p += n;
        left -= n;
    }
    // No sync: a line added is not a file replaced, and a full disk refuses the write itself
    // (a file system that reports late does so at the close, which is checked).
    if (err && oldSize >= 0 && ::ftruncate(fd, oldSize) != 0) {
        // Nothing more can be done: the message names the first fault.
    }
    if (::close(fd) != 0 && !err)
        err = errno;
    if (err && error)
        *error = WriteFailureReason(path, err);
    return !err;
}

// -------------------------------------------------------------------------------------------------

CAtomicFile::CAtomicFile(const QString& path) : m_file(path), m_path(path) {}

bool CAtomicFile::Fail(int err)
{
    if (!m_failed) {
        m_failed = true;
        // Asked before the temporary file goes: what stands at the path and in its folder.
        m_error = WriteFailureReason(m_path, err);
    }
    if (m_file.isOpen())
        m_file.cancelWriting();
    return false;
}

bool CAtomicFile::Open()
{
    if (KindOfFile(m_path) == FileKind::NotRegular)
        return Fail(0);
    errno = 0;
    if (!m_file.open(QIODevice::WriteOnly))
        return Fail(errno);
    return true;
}

bool CAtomicFile::Write(const char* data, qint64 size)
{
    if (m_failed || !m_file.isOpen())
        return Fail(0);
    errno = 0;
    if (m_file.write(data, size) != size)
        return Fail(errno);
    return true;
}

bool CAtomicFile::Write(const QByteArray& bytes)
{
    return Write(bytes.constData(), bytes.size());
}

bool CAtomicFile::Commit()
{
    if (m_failed || !m_file.isOpen())
        return Fail(0);
    // The commit closes the file without looking at the flush's result: flush here and look.
    errno = 0;
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError)
        return Fail(errno);
    // Some file systems only report a full disk when the data reach it; the commit ignores
    // the sync's result too. A file system that cannot sync says so with EINVAL or EROFS.
    const int fd = m_file.handle();
    if (fd >= 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        return Fail(errno);
    errno = 0;
    if (!m_file.commit()) {
        const int err = errno;
        m_failed = true;
        m_error = WriteFailureReason(m_path, err);
        return false;
    }
    return true;
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    CAtomicFile file(path);
    const bool ok = file.Open() && file.Write(bytes) && file.Commit();
    if (!ok && error)
        *error = file.ErrorString();
    return ok;
}

}  // namespace platform
