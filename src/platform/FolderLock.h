#pragma once
// One program at a time in a folder: an exclusive lock (flock) on a file of the folder. The
// system releases it with the process however the process ends (a kill, a power cut), so no
// lock is ever left behind, and the file that carries it may stay: deleting it at the end
// would race with a program that has just opened it and would then lock a file no longer
// there.

#include <QString>

namespace platform {

class FolderLock {
public:
    enum class State {
        Held,           // this process holds the lock until the object goes
        HeldElsewhere,  // another process holds it
        Unavailable,    // the file cannot be opened or locked (problem() says why)
    };

    // Opens (creating it when missing) the file and tries the lock without waiting. The file
    // is not handed on to programs the process starts, so none of them keeps the lock.
    explicit FolderLock(const QString& lockFile);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return m_state; }
    // Why the lock is unavailable, as a sentence for a message ("It is a symbolic link ...");
    // empty otherwise.
    const QString& problem() const { return m_problem; }

private:
    int m_fd = -1;
    State m_state = State::Unavailable;
    QString m_problem;
};

}  // namespace platform
