#include "platform/SafeFile.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>
#include <utility>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <climits>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/FileHold.h"

namespace platform {

namespace {

FileKind KindOfMode(mode_t mode)
{
    return S_ISREG(mode) ? FileKind::Regular : FileKind::NotRegular;
}

// Opens without waiting (a pipe with no writer would block a plain open) and keeps the
// descriptor only when it is a regular file; -1 otherwise, kind telling why.
int OpenRegularDescriptor(const QByteArray& native, int flags, FileKind& kind)
{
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

int OpenRegularDescriptor(const QString& path, int flags, FileKind& kind)
{
    return OpenRegularDescriptor(QFile::encodeName(path), flags, kind);
}

}  // namespace

FileKind KindOfFile(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return FileKind::Missing;
    return KindOfMode(st.st_mode);
}

bool NativeNamesOneFile(const QByteArray& native1, const QByteArray& native2)
{
    struct stat st1 {}, st2 {};
    return !native1.isEmpty() && !native2.isEmpty() && ::stat(native1.constData(), &st1) == 0 &&
           ::stat(native2.constData(), &st2) == 0 && st1.st_dev == st2.st_dev &&
           st1.st_ino == st2.st_ino;
}

bool NativeFileExists(const QByteArray& native)
{
    struct stat st {};
    return !native.isEmpty() && ::stat(native.constData(), &st) == 0;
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

namespace {

// A digest of bytes at the speed of memory: eight lanes, each taking every eighth word of 8
// bytes with one multiplication, carried from piece to piece of a file read in pieces. Each
// step is one-to-one in its lane, so a single changed word always changes the digest.
class FastDigest {
public:
    void Add(const char* p, size_t n)
    {
        m_length += n;
        if (m_held > 0) {
            const size_t take = std::min(n, kBlock - m_held);
            std::memcpy(m_block + m_held, p, take);
            m_held += take;
            p += take;
            n -= take;
            if (m_held < kBlock)
                return;
            Blocks(m_block, 1);
            m_held = 0;
        }
        Blocks(p, n / kBlock);
        p += n / kBlock * kBlock;
        n %= kBlock;
        std::memcpy(m_block, p, n);
        m_held = n;
    }
    quint64 Value() const
    {
        quint64 h = m_length * kPrime2;
        for (int i = 0; i < kLanes; ++i)
            h = Rotate(h ^ m_lane[i], 27) * kPrime1;
        for (size_t i = 0; i < m_held; ++i)
            h = Rotate(h ^ quint8(m_block[i]), 11) * kPrime1;
        h ^= h >> 33;
        h *= kPrime2;
        h ^= h >> 29;
        return h ^ (h >> 32);
    }

private:
    static constexpr int kLanes = 8;
    static constexpr size_t kBlock = 8 * kLanes;
    static constexpr quint64 kPrime1 = 0x9E3779B185EBCA87ULL;
    static constexpr quint64 kPrime2 = 0xC2B2AE3D27D4EB4FULL;
    static quint64 Rotate(quint64 x, int r) { return (x << r) | (x >> (64 - r)); }
    void Blocks(const char* p, size_t count)
    {
        quint64 lane[kLanes];
        std::copy(m_lane, m_lane + kLanes, lane);
        for (; count > 0; --count, p += kBlock) {
            for (int i = 0; i < kLanes; ++i) {
                quint64 w;
                std::memcpy(&w, p + 8 * i, 8);
                lane[i] = Rotate(lane[i] ^ w, 31) * kPrime1;
            }
        }
        std::copy(lane, lane + kLanes, m_lane);
    }
    quint64 m_lane[kLanes] = {1, 2, 3, 4, 5, 6, 7, 8};
    char m_block[kBlock] = {};
    size_t m_held = 0;
    quint64 m_length = 0;
};

long long Nanoseconds(const timespec& t)
{
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// A change this close to the moment a file is noted may carry the same times as the file had:
// file systems stamp with a clock that moves in ticks, some in whole seconds or two.
constexpr long long kTimesTellAfter = 2000000000LL;

}  // namespace

FileSnapshot::What FileSnapshot::Look(const QString& path, Stamp* stamp, quint64* digest)
{
    FileKind kind = FileKind::Missing;
    const int fd = path.isEmpty() ? -1 : OpenRegularDescriptor(path, O_RDONLY, kind);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0)
            ::close(fd);
        return kind == FileKind::Missing ? What::Nothing : What::Unreadable;
    }
    *stamp = {st.st_dev, st.st_ino, st.st_size, Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
    bool read = true;
    if (digest) {
        FastDigest bytes;
        std::vector<char> buffer(size_t(1) << 17);  // stays in the cache between read and digest
        for (;;) {
            const ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                read = n == 0;
                break;
            }
            bytes.Add(buffer.data(), size_t(n));
        }
        *digest = bytes.Value();
    }
    ::close(fd);
    return read ? What::File : What::Unreadable;
}

FileSnapshot FileSnapshot::Take(const QString& path)
{
    FileSnapshot s;
    s.m_what = Look(path, &s.m_stamp, &s.m_digest);
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    s.m_recent = Nanoseconds(now) - std::max(s.m_stamp.modified, s.m_stamp.changed) <
                 kTimesTellAfter;
    return s;
}

bool FileSnapshot::SameAt(const QString& path) const
{
    Stamp now;
    // The stamp first: a file whose stamp is the noted one is not read again.
    const What what = Look(path, &now, nullptr);
    if (what != m_what)
        return false;
    if (what != What::File || (now == m_stamp && !m_recent))
        return true;
    if (now.size != m_stamp.size)
        return false;
    quint64 digest = 0;
    return Look(path, &now, &digest) == What::File && digest == m_digest;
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
    return AppendToNativeFile(QFile::encodeName(path), bytes, error);
}

bool AppendToNativeFile(const QByteArray& native, const QByteArray& bytes, QString* error)
{
    // For the reason only: a name that is no UTF-8 text shows its bytes as best it can.
    const QString path = QFile::decodeName(native);
    FileKind kind = FileKind::Missing;
    int fd = native.isEmpty() ? -1 : OpenRegularDescriptor(native, O_WRONLY | O_APPEND, kind);
    if (fd < 0 && kind == FileKind::Missing && !native.isEmpty())
        fd = ::open(native.constData(),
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

namespace {

SaveOperations& CurrentSaveOperations()
{
    static SaveOperations ops = SystemSaveOperations();
    return ops;
}

// The temporary file of a save gets a name only a save makes: hidden, the target's name (cut
// so that the whole name fits the folder's limit), a mark no user's file carries and one of a
// few numbers. The names of a file's saves are so known in advance: a later save looks for
// the copies that saves killed before their rename left under those names alone, and never
// needs to list the folder, however many other files it holds.
constexpr char kSaveMark[] = ".talven-save-";
constexpr qsizetype kMaxNameBytes = 255;
// As many saves of one file as may stand between their link and their rename at once (each
// for the moment of two system calls; all along only where a file system has no unnamed files).
constexpr int kTemporaryNames = 8;

qsizetype NameStart(const QByteArray& path)
{
    return path.lastIndexOf('/') + 1;
}

QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype start = NameStart(path);
    return start == 0 ? QByteArray(".") : start == 1 ? QByteArray("/") : path.left(start - 1);
}

// Temporary name number k (0 to kTemporaryNames - 1) beside the target: no longer than the
// longest name the folder takes, whatever the target's name.
QByteArray TemporaryName(const QByteArray& target, int k)
{
    const qsizetype room = kMaxNameBytes - 1 - qsizetype(sizeof kSaveMark - 1) - 1;
    return target.left(NameStart(target)) + '.' + target.mid(NameStart(target)).left(room) +
           kSaveMark + char('0' + k);
}

// Calls op(folder, name) for a path: with the working folder and the path itself where the
// system takes the path whole, else with its folder opened on its own and the name in it. A
// temporary name beside a file whose path nearly fills the system's limit makes a longer
// path than the limit; by its folder it is still reached. -1 and errno on failure.
template <typename Op>
int AtPath(const QByteArray& path, Op&& op)
{
    if (path.size() < PATH_MAX)
        return op(AT_FDCWD, path.constData());
    const int folder = ::open(FolderOf(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return -1;
    const int result = op(folder, path.constData() + NameStart(path));
    const int err = errno;
    ::close(folder);
    errno = err;
    return result;
}

// Removes the file at a temporary name when it is a complete copy that a save killed between
// giving its file a name and renaming it over the target could not take away. A save holds a
// lock on its temporary file from its making to its end, and the lock goes with the process;
// so a file that can be locked here belongs to no running save, and one that cannot is left
// alone, as is anything but a regular file. True when the file was removed.
bool RemoveLeftover(const QByteArray& temp)
{
    return AtPath(temp, [](int folder, const char* name) {
               const int fd =
                   ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
               if (fd < 0)
                   return -1;
               struct stat held {};
               struct stat named {};
               // Still the file that was locked under that name, not one a save has made since.
               const bool leftover =
                   ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
                   ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                   ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                   named.st_dev == held.st_dev && named.st_ino == held.st_ino &&
                   ::unlinkat(folder, name, 0) == 0;
               ::close(fd);
               return leftover ? 0 : -1;
           }) == 0;
}

// Removes what earlier saves of the target left under its temporary names. Nothing is
// reported: the save itself has worked.
void RemoveLeftoverSaves(const QByteArray& target)
{
    for (int k = 0; k < kTemporaryNames; ++k)
        RemoveLeftover(TemporaryName(target, k));
}

// Tries make(name) on the target's temporary names in turn until one is free; make returns 0,
// or the errno of its failure (EEXIST: the name is taken). When every name is taken, the
// leftovers among them are removed and the names are tried once more. 0 with the name in
// *temp, or the errno.
template <typename Make>
int TakeTemporaryName(const QByteArray& target, QByteArray* temp, Make&& make)
{
    for (int round = 0; round < 2; ++round) {
        if (round == 1)
            RemoveLeftoverSaves(target);
        for (int k = 0; k < kTemporaryNames; ++k) {
            const QByteArray name = TemporaryName(target, k);
            const int err = make(name);
            if (err == 0) {
                *temp = name;
                return 0;
            }
            if (err != EEXIST)
                return err;
        }
    }
    return EEXIST;
}

// Locks a temporary file for the save that made it. A file system without locks saves too; its
// leftovers then stay, as a file that cannot be locked is never removed.
enum class Lock { Held, Taken, Unsupported };
Lock LockTemporary(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return Lock::Held;
    return errno == EWOULDBLOCK ? Lock::Taken : Lock::Unsupported;
}

}  // namespace

SaveOperations SystemSaveOperations()
{
    SaveOperations ops;
    ops.unnamed = [](const char* folder, mode_t mode) {
        const int fd = ::open(folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        return fd >= 0 ? fd : -errno;
    };
    ops.sync = [](int fd) { return ::fsync(fd) == 0 ? 0 : errno; };
    ops.link = [](int fd, const char* to) {
        // Through /proc an unnamed file can be linked without special rights; the descriptor
        // itself (AT_EMPTY_PATH) serves where /proc is not mounted.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        return AtPath(to, [&](int folder, const char* name) {
                   if (::linkat(AT_FDCWD, self.constData(), folder, name, AT_SYMLINK_FOLLOW) == 0)
                       return 0;
                   if (errno != ENOENT)
                       return -1;
                   return ::linkat(fd, "", folder, name, AT_EMPTY_PATH);
               }) == 0
                   ? 0
                   : errno;
    };
    ops.rename = [](const char* from, const char* to) {
        return AtPath(from, [to](int fromFolder, const char* fromName) {
                   return AtPath(to, [&](int toFolder, const char* toName) {
                       return ::renameat(fromFolder, fromName, toFolder, toName);
                   });
               }) == 0
                   ? 0
                   : errno;
    };
    return ops;
}

SaveOperations SetSaveOperations(SaveOperations ops)
{
    std::swap(ops, CurrentSaveOperations());
    return ops;
}

CAtomicFile::CAtomicFile(const QString& path) : m_path(path) {}

CAtomicFile::~CAtomicFile()
{
    Cancel();
}

void CAtomicFile::Cancel()
{
    // A named temporary file goes while it is still locked; an unnamed one with its descriptor.
    if (!m_temp.isEmpty())
        AtPath(m_temp, [](int folder, const char* name) { return ::unlinkat(folder, name, 0); });
    m_temp.clear();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_unnamed = false;
    ReleaseLock();
}

void CAtomicFile::ReleaseLock()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    m_lockFd = -1;
}

void CAtomicFile::HoldLock()
{
    // A second descriptor keeps the lock while the file itself is closed and checked before
    // its rename; without one the lock ends at that close, a moment early.
    m_lockFd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
}

bool CAtomicFile::Fail(int err)
{
    if (!m_failed) {
        m_failed = true;
        // Asked before the temporary file goes: what stands at the path and in its folder.
        m_error = WriteFailureReason(m_path, err);
    }
    Cancel();
    return false;
}

bool CAtomicFile::Open()
{
    if (KindOfFile(m_path) == FileKind::NotRegular)
        return Fail(0);
    if (m_fd >= 0 || m_failed)
        return Fail(0);
    // A link is followed, so that the file it names is replaced and the link stays.
    QFileInfo target(m_path);
    int depth = 128;
    while (--depth > 0 && target.isSymLink())
        target.setFile(target.symLinkTarget());
    const QString targetPath = depth > 0 ? target.filePath() : m_path;
    m_target = QFile::encodeName(targetPath);
    struct stat st {};
    const bool exists = ::stat(m_target.constData(), &st) == 0;
    if (exists && ::access(m_target.constData(), W_OK) != 0)
        return Fail(EACCES);
    m_targetExisted = exists;
    // The temporary file is made in the target's folder, so that it can take the target's
    // place on the same disk; it has no name until the commit, so a kill at any moment of the
    // writing leaves nothing. A file system without unnamed files gets a named one beside the
    // target instead.
    const QByteArray folder = FolderOf(m_target);
    const int unnamed = CurrentSaveOperations().unnamed(folder.constData(), 0666);
    if (unnamed >= 0) {
        m_fd = unnamed;
        m_unnamed = true;
        // Nobody else can see the file yet: the lock is there before it gets a name.
        LockTemporary(m_fd);
    } else if (unnamed != -EOPNOTSUPP && unnamed != -EISDIR && unnamed != -EINVAL) {
        // EISDIR and EINVAL: a kernel that does not know unnamed files at all.
        return Fail(-unnamed);
    } else {
        int fd = -1;
        const int made = TakeTemporaryName(m_target, &m_temp, [&fd](const QByteArray& temp) {
            fd = AtPath(temp, [](int folder, const char* name) {
                return ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                                0666);
            });
            if (fd < 0)
                return errno;
            // Between its making and its lock another save may have taken the new file for a
            // leftover: locked by that save, or already removed. It is left to it.
            struct stat st {};
            if (LockTemporary(fd) == Lock::Taken || (::fstat(fd, &st) == 0 && st.st_nlink == 0)) {
                ::close(fd);
                fd = -1;
                return EEXIST;
            }
            return 0;
        });
        if (made != 0)
            return Fail(made);
        m_fd = fd;
    }
    HoldLock();
    // The replacement keeps the permissions of the file it replaces (a new file gets the
    // usual ones, through the mask); a failure leaves the usual ones, which is no reason to
    // refuse the save.
    if (exists && ::fchmod(m_fd, st.st_mode & 07777) != 0) {
    }
    return true;
}

bool CAtomicFile::Write(const char* data, qint64 size)
{
    if (m_failed || m_fd < 0)
        return Fail(0);
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Fail(n < 0 ? errno : ENOSPC);
        data += n;
        size -= n;
    }
    return true;
}

bool CAtomicFile::Write(const QByteArray& bytes)
{
    return Write(bytes.constData(), bytes.size());
}

void CAtomicFile::StartWriteback()
{
    // Only pages not yet on their way are handed on; the sync at the commit still waits for
    // every one and says whether they arrived.
    if (!m_failed && m_fd >= 0)
        ::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool CAtomicFile::Commit()
{
    if (m_failed || m_fd < 0)
        return Fail(0);
    const SaveOperations& ops = CurrentSaveOperations();
    // The data reach the disk before the file takes the target's name, so a crash leaves
    // the old file or the whole new one. Some file systems only report a full disk here. A
    // file system that cannot sync says so with EINVAL or EROFS, and the save goes on.
    const int synced = ops.sync(m_fd);
    if (synced != 0 && synced != EINVAL && synced != EROFS)
        return Fail(synced);
    if (!m_unnamed) {
        if (!CloseAndRename())
            return false;
        RemoveLeftoverSaves(m_target);
        return true;
    }
    // A file that was not there is linked straight under its name: no moment leaves another.
    if (!m_targetExisted) {
        const int linked = ops.link(m_fd, m_target.constData());
        if (linked == 0) {
            m_unnamed = false;
            const int closed = ::close(m_fd);
            const int closeError = closed != 0 ? errno : 0;
            m_fd = -1;
            if (closed != 0 && closeError != EINTR) {
                // The file is not to be trusted: it goes, as it would have before.
                ::unlink(m_target.constData());
                return Fail(closeError);
            }
            ReleaseLock();
            RemoveLeftoverSaves(m_target);
            return true;
        }
        if (linked != EEXIST)
            return Fail(linked);
        // Someone made the file meanwhile: it is replaced, as an existing one is.
    }
    // An existing file cannot be replaced by an unnamed one: the new file gets a name beside
    // it and is renamed over it at once. Only between these two calls does the new file stand
    // under a name of its own. Every signal that can be held waits until the rename is done, so
    // an interrupt or a termination request never lands there; only a kill that cannot be
    // held (SIGKILL) or a power cut in that moment of two system calls can leave the name.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    const int linked = TakeTemporaryName(m_target, &m_temp, [&](const QByteArray& temp) {
        return ops.link(m_fd, temp.constData());
    });
    bool ok = false;
    if (linked != 0) {
        Fail(linked);
    } else {
        m_unnamed = false;
        ok = CloseAndRename();
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (ok)
        RemoveLeftoverSaves(m_target);
    return ok;
}

bool CAtomicFile::CloseAndRename()
{
    const int closed = ::close(m_fd);
    const int closeError = closed != 0 ? errno : 0;
    m_fd = -1;
    if (closed != 0 && closeError != EINTR)
        return Fail(closeError);
    // A file a run of this board holds stays held: the new file, locked since its making,
    // keeps that lock as the hold.
    FileHold* const hold = FileHold::HoldingFileAt(m_target);
    const int renamed = CurrentSaveOperations().rename(m_temp.constData(), m_target.constData());
    if (renamed != 0)
        return Fail(renamed);
    m_temp.clear();
    if (hold && m_lockFd >= 0) {
        hold->PassTo(m_lockFd);
        m_lockFd = -1;
    }
    ReleaseLock();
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
