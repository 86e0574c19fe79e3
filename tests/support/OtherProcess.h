#pragma once
// A second process beside the test, as another board is: the body runs in a forked child
// (taking a lock, changing a file), which then waits until the object ends it, runs its end
// (a run giving its file back) and exits. Locks it took go with it.

#include <QFile>
#include <QString>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace support {

class OtherProcess {
public:
    explicit OtherProcess(const std::function<bool()>& body,
                          const std::function<void()>& atEnd = {})
    {
        int ready[2] = {-1, -1};
        int release[2] = {-1, -1};
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            const char ok = body() ? 1 : 0;
            if (::write(ready[1], &ok, 1) == 1) {
                char byte = 0;
                while (::read(release[0], &byte, 1) > 0) {
                }
            }
            if (atEnd)
                atEnd();
            ::_exit(0);  // no destructors of the parent's objects in the child
        }
        ::close(ready[1]);
        ::close(release[0]);
        m_release = release[1];
        char ok = 0;
        m_ok = m_pid > 0 && ::read(ready[0], &ok, 1) == 1 && ok == 1;
        ::close(ready[0]);
    }
    ~OtherProcess() { End(); }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    // Whether the body did what it was to do.
    bool ok() const { return m_ok; }

    // Lets the child run its end and waits for it.
    void End()
    {
        if (m_release >= 0)
            ::close(m_release);
        m_release = -1;
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_ok = false;
};

// Whether a process of its own, as a board started anew with no hold of its own, finds the file
// at path held by a run (locked; a lock taken for a moment is refused meanwhile).
inline bool HeldForAnotherProcess(const QString& path)
{
    OtherProcess other([&] {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        return fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    });
    return other.ok();
}

}  // namespace support
