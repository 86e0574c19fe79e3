#pragma once
// A file that a run changes in place for its duration (a stack in its Lalanne form, a stack
// whose wildcard line the loop rewrites) is held while the run goes on, so that no other
// board runs on it or saves it meanwhile: an flock on the file, on a descriptor no program
// the board starts inherits, which the system lets go when the board ends, a kill included.
// A save of this board that puts a new file in the held file's place hands the hold to the
// new file before the new file takes the name, so the file at that name is never free while
// the run goes on.

#include <QByteArray>
#include <QString>
#include <sys/stat.h>

namespace platform {

class FileHold {
public:
    enum class Result {
        Taken,          // held from now on
        HeldElsewhere,  // another process holds the file
        NotTaken,       // no regular file there, or a file system without locks: not held
    };

    FileHold() = default;
    ~FileHold();  // lets the file go
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;

    // Holds the file at path (a link is followed). A hold this object had goes first. A file
    // another hold of this process has is not taken twice (NotTaken).
    Result Take(const QString& path);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }

    // For a save that puts a new file at the name target (the system's bytes of the name,
    // links followed): the hold of this process on the file standing there now, or null.
    static FileHold* HoldingFileAt(const QByteArray& target);
    // The new file, open at lockedFd and locked on it, now stands at the held name: the hold
    // goes over to it, and the descriptor belongs to the hold.
    void PassTo(int lockedFd);
    // Whether this hold is on the file of that status.
    bool HoldsFile(const struct stat& st) const;

private:
    int m_fd = -1;
};

// Whether another process holds the file at path; a hold of this process does not count, and
// nothing that is no regular file is held.
bool HeldElsewhere(const QString& path);

// What a refusal says of a file another board's calculation holds.
QString HeldElsewhereText(const QString& path);

}  // namespace platform
