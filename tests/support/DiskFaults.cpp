/*
 * Runs test bodies in forked children, so that file-size limits and mounts end with the child.
 * RunChild forks, gives the child the pipe's write end as descriptor 100, collects whatever the
 * child writes there, and turns the wait status into one int. Tell is how a child body reports a
 * reason. RunWithFileSizeLimit and RunOnFullTmpfs add their setup inside the child before calling
 * the body.
 */
#include "support/DiskFaults.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace support {

namespace {

// Runs the body in a forked child and waits for it. The pipe carries a reason text back.
int RunChild(const std::function<int()>& body, std::string* message)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t pid = ::fork();
    // If fork fails, -1 is returned, just as when the pipe fails.
    if (pid < 0)
        return -1;
    if (pid == 0) {
        ::close(fds[0]);
        ::dup2(fds[1], 100);
        ::close(fds[1]);
        // A body that throws ends with 2; otherwise the body's own return value is the exit code.
        int code = 1;
        try {
            code = body();
        } catch (...) {
            code = 2;
        }
        ::_exit(code);  // no destructors of the parent's objects in the child
    }
    ::close(fds[1]);
    std::string text;
    char buf[256];
    ssize_t n;
    // Reading ends only at end of file, which needs every write end closed. Without the parent's
    // close just above, this loop would never end. Reads interrupted by a signal are retried.
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            text.append(buf, size_t(n));
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (message)
        *message = text;
    // A death by signal is folded into one number: SIGKILL (9) gives 137.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

void Tell(const std::string& text)
{
    if (::write(100, text.data(), text.size()) < 0) {
        // The parent reads what arrives; nothing else to do.
    }
}

}  // namespace

int RunInChild(const std::function<int()>& body)
{
    return RunChild(body, nullptr);
}

int RunWithFileSizeLimit(long long limitBytes, const std::function<int()>& body)
{
    return RunChild(
        [&] {
            ::signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit {};
            // Setting both the soft and the hard limit means the body cannot raise the limit
            // again.
            limit.rlim_cur = limit.rlim_max = rlim_t(limitBytes);
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 3;
            return body();
        },
        nullptr);
}

int RunOnFullTmpfs(const QString& folder, long long sizeBytes, const std::function<int()>& body,
                   std::string* whyNot)
{
    const QByteArray target = QFile::encodeName(folder);
    return RunChild(
        [&] {
            if (::unshare(CLONE_NEWNS) != 0) {
                Tell(std::string("no mount namespace: ") + std::strerror(errno));
                // Both setup failures return kCannotMount with the reason sent through Tell, so
                // that RunOnFullTmpfs hands it back in whyNot.
                return kCannotMount;
            }
            // Mounts made here must not reach the parent's namespace.
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
            // For a sizeBytes of 65536 the option string is "size=65536".
            const std::string options = "size=" + std::to_string(sizeBytes);
            if (::mount("tmpfs", target.constData(), "tmpfs", 0, options.c_str()) != 0) {
                Tell(std::string("cannot mount a tmpfs: ") + std::strerror(errno));
                return kCannotMount;
            }
            return body();
        },
        whyNot);
}

void FillFileSystem(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/filler"));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    static const char block[4096] = {};
    // Whole 4096-byte blocks are written until one fails. Single bytes then fill whatever room is
    // left that is smaller than a block.
    while (::write(fd, block, sizeof block) > 0) {
    }
    // The last partial page too.
    while (::write(fd, block, 1) > 0) {
    }
    ::close(fd);
}

bool RemountReadOnly(const QString& folder)
{
    // The remount keeps the tmpfs in place and only makes it read-only; the result is true when
    // mount reports success.
    return ::mount(nullptr, QFile::encodeName(folder).constData(), nullptr,
                   MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

}  // namespace support
