#pragma once
// Whole files in and out without losing one. A file that is rewritten goes to a temporary file
// beside it that replaces the original only when every write and the final flush worked (a
// small write only fills a buffer: a full disk shows at the flush, which the temporary file's
// own commit does not check). A file is only opened for reading when it is a regular file: a
// named pipe, a device or a folder in its place is refused at once, never opened and waited on.

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

namespace platform {

// What stands at a path that should name a file.
enum class FileKind {
    Missing,     // nothing (or a dangling link)
    Regular,     // a regular file (also through a symbolic link)
    NotRegular,  // a folder, a pipe, a device or a socket
};
FileKind KindOfFile(const QString& path);
inline bool IsRegularFile(const QString& path) { return KindOfFile(path) == FileKind::Regular; }

// Opens a regular file for reading (mode ReadOnly or ReadWrite, never creating one). False when
// it is missing, is no regular file or cannot be opened; kind (when given) tells which. A pipe
// put in place between the check and the open is still refused without waiting.
bool OpenRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode,
                     FileKind* kind = nullptr);
// A regular file that can be opened for reading.
bool IsReadableFile(const QString& path);
// The whole contents of a regular file; false as OpenRegularFile, or on a read error.
bool ReadRegularFile(const QString& path, QByteArray* bytes, FileKind* kind = nullptr);

// Whether the file could be written: a regular file that opens for writing, or a missing file
// whose folder lets it be created (it is then created empty). False for anything that is not a
// regular file, without opening it.
bool CanWriteFile(const QString& path);

// Why a file could not be written, as a sentence for the user: what stands in the way at the
// path or in its folder (a folder, pipe or device in the file's place, a missing folder, a
// read-only file system, file or folder), else the system's code err (0 when none is known).
QString WriteFailureReason(const QString& path, int err);

// Writes a whole file out through a temporary file beside it. Every write is checked, and the
// flush before the commit; on any failure the temporary file is removed, the original stays
// as it was (a file that was not there is not there afterwards) and Commit() returns false
// with the reason, a sentence for the user, in ErrorString().
class CAtomicFile {
public:
    explicit CAtomicFile(const QString& path);
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;

    // False when the temporary file cannot be made or a folder, pipe or device stands at the
    // path (it would not be replaced by a file).
    bool Open();
    // Adds bytes; a failed write is remembered and makes Commit() fail.
    bool Write(const QByteArray& bytes);
    bool Write(const char* data, qint64 size);
    // Flushes, checks and renames the temporary file over the original.
    bool Commit();
    QString ErrorString() const { return m_error; }

private:
    bool Fail(int err);

    QSaveFile m_file;
    QString m_path;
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

}  // namespace platform
