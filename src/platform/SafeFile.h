#pragma once
// Whole files in and out without losing one. A file that is rewritten goes to an unnamed
// temporary file in its folder that takes the original's place only when every write worked and
// its data are on the disk (one sync, before it gets a name), so a save cut short at any point
// leaves no half-written copy behind. A file is only opened for reading when it is a regular
// file: a named pipe, a device or a folder in its place is refused at once, never opened and
// waited on.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <sys/types.h>

namespace platform {

// What stands at a path that should name a file.
enum class FileKind {
    Missing,     // nothing (or a dangling link)
    Regular,     // a regular file (also through a symbolic link)
    NotRegular,  // a folder, a pipe, a device or a socket
};
FileKind KindOfFile(const QString& path);
inline bool IsRegularFile(const QString& path) { return KindOfFile(path) == FileKind::Regular; }
// Whether two names, given as the bytes the system takes as names, stand for one existing file
// (one device and inode, also through links): a name a solver takes from a file written on
// Windows may be no UTF-8 text, which no QString path names.
bool NativeNamesOneFile(const QByteArray& native1, const QByteArray& native2);
// Whether anything stands at such a name (a dangling link is nothing).
bool NativeFileExists(const QByteArray& native);

// Opens a regular file for reading (mode ReadOnly or ReadWrite, never creating one). False when
// it is missing, is no regular file or cannot be opened; kind (when given) tells which. A pipe
// put in place between the check and the open is still refused without waiting.
bool OpenRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode,
                     FileKind* kind = nullptr);
// A regular file that can be opened for reading.
bool IsReadableFile(const QString& path);
// The whole contents of a regular file; false as OpenRegularFile, or on a read error.
bool ReadRegularFile(const QString& path, QByteArray* bytes, FileKind* kind = nullptr);

// What stood at a path at one moment, to tell later whether it was changed since: nothing, a
// file that could not be read, or a file with its bytes. A file whose device, inode, size,
// modification and change times (to the nanosecond) are still the same is the same file,
// unread: writing a file or setting its times back changes its change time, which nobody sets.
// Only when they differ, or when the file was changed so shortly before it was noted that a
// coarse clock could give a later change the same times, are the bytes compared, by a digest
// made at the speed of memory (no defence against a file made to collide, only against edits).
class FileSnapshot {
public:
    // Nothing noted: the same as a missing file.
    FileSnapshot() = default;
    // Notes what stands at the path now (nothing for an empty path), reading a file once.
    static FileSnapshot Take(const QString& path);
    // Whether what stands at the path now is what was noted.
    bool SameAt(const QString& path) const;

private:
    enum class What { Nothing, Unreadable, File };
    struct Stamp {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long long modified = 0;  // nanoseconds since the epoch
        long long changed = 0;
        bool operator==(const Stamp& o) const
        {
            return device == o.device && inode == o.inode && size == o.size &&
                   modified == o.modified && changed == o.changed;
        }
    };
    // What stands at the path, its stamp and (with a digest asked for) its bytes' digest.
    static What Look(const QString& path, Stamp* stamp, quint64* digest);
    What m_what = What::Nothing;
    Stamp m_stamp;
    bool m_recent = false;  // changed too shortly before it was noted for its times to tell
    quint64 m_digest = 0;
};

// Whether the file could be written: a regular file that opens for writing, or a missing file
// whose folder lets it be created (it is then created empty). False for anything that is not a
// regular file, without opening it.
bool CanWriteFile(const QString& path);

// Why a file could not be written, as a sentence for the user: what stands in the way at the
// path or in its folder (a folder, pipe or device in the file's place, a missing folder, a
// read-only file system, file or folder), else the system's code err (0 when none is known).
QString WriteFailureReason(const QString& path, int err);

// The steps of a save that decide what is on the disk, as one seam: every CAtomicFile makes its
// temporary file unnamed where it can, syncs it once, gives it a name beside the target and
// renames that over the target, through these. Each returns 0 (unnamed: a descriptor), or the
// errno value of its failure (unnamed: its negative). Tests put their own in place (with
// SetSaveOperations, putting the old ones back afterwards) to see the calls in their order or
// to make one fail; the program never changes them.
struct SaveOperations {
    std::function<int(const char* folder, mode_t mode)> unnamed;     // open(O_TMPFILE)
    std::function<int(int fd)> sync;                                 // fsync
    std::function<int(int fd, const char* to)> link;                 // linkat of the unnamed file
    std::function<int(const char* from, const char* to)> rename;     // rename
};
// The real ones: open(2) with O_TMPFILE, fsync(2), linkat(2) and rename(2).
SaveOperations SystemSaveOperations();
// Puts ops in place for every later commit and returns the ones in use before.
SaveOperations SetSaveOperations(SaveOperations ops);

// Writes a whole file out through a temporary file in the target's folder (with the target's
// permissions; a symbolic link is followed, so the file it names is replaced). The temporary
// file has no name while it is written (a named one only where the file system offers no
// unnamed files), so a kill at any point of the writing leaves nothing behind. Every write is
// checked, the data are synced once and the file then takes the target's place; on any failure
// the temporary file is removed, the original stays as it was (a file that was not there is
// not there afterwards) and Commit() returns false with the reason, a sentence for the user,
// in ErrorString(). An object destroyed without a commit removes its temporary file. A target
// that may not be written is refused, never replaced.
//
// Where the temporary file has a name (for the moment between its link and its rename, or all
// along where the file system offers no unnamed files), the name is one only a save makes:
// ".<name of the target>.talven-save-<digit>", one of a few names per target (the target's
// name cut so that the whole fits the longest name a folder takes; a folder whose path nearly
// fills the system's limit is reached on its own). A save holds a lock on its temporary file
// as long as it lives; a save that has replaced its target removes the temporary files of
// earlier saves of the same target that a kill left, but none that a running save still
// locks. It looks for them under those few names only, never through the folder's list.
class CAtomicFile {
public:
    explicit CAtomicFile(const QString& path);
    ~CAtomicFile();
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;

    // False when the temporary file cannot be made or a folder, pipe or device stands at the
    // path (it would not be replaced by a file).
    bool Open();
    // Adds bytes; a failed write is remembered and makes Commit() fail.
    bool Write(const QByteArray& bytes);
    bool Write(const char* data, qint64 size);
    // Asks the system to begin putting what was written so far on the disk, without waiting
    // for it: a file written in pieces while the next ones are made then needs less waiting
    // at its sync. No sync of its own; nothing is reported.
    void StartWriteback();
    // Syncs the temporary file, checks it and puts it in the original's place.
    bool Commit();
    QString ErrorString() const { return m_error; }

private:
    bool Fail(int err);
    // Closes the named temporary file, checks and renames it over the target.
    bool CloseAndRename();
    // Closes and removes the temporary file (nothing when there is none).
    void Cancel();
    // Keeps the temporary file's lock until the save ends, and lets it go.
    void HoldLock();
    void ReleaseLock();

    QString m_path;
    QByteArray m_target;  // the file replaced (links followed), as the system names it
    QByteArray m_temp;    // the temporary file's name beside it, while one exists
    int m_fd = -1;
    int m_lockFd = -1;           // holds the temporary file's lock until the save ends
    bool m_unnamed = false;      // the file at m_fd has no name yet
    bool m_targetExisted = false;
    QString m_error;
    bool m_failed = false;
};

// The whole file at once through CAtomicFile. False (the original untouched) when any part of
// the write failed; the reason (WriteFailureReason) goes to error when given.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Adds bytes at the end of a file (created when missing). Every write and the flush are checked;
// on a failure the file is cut back to its old length, so no half line is left, and false is
// returned with the reason (WriteFailureReason). A folder, pipe or device at the path is
// refused without being opened.
bool AppendToFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// The same for a file named by the bytes the system takes as its name, as a solver takes a
// name from a control file (one written on Windows may be no UTF-8 text, which no QString
// path names).
bool AppendToNativeFile(const QByteArray& native, const QByteArray& bytes, QString* error = nullptr);

}  // namespace platform
