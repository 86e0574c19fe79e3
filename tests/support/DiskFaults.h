#pragma once
// Real write failures for the tests: a child process whose file-size limit (RLIMIT_FSIZE,
// SIGXFSZ ignored) makes a write fail part-way, and a child with a small tmpfs of its own that
// is filled up before the write. The body runs in the child and returns its verdict as an exit
// code (0 passed; anything else a failure the test names); the child's mounts end with it.

#include <QString>
#include <functional>
#include <string>

namespace support {

// The body in a forked child: its exit code, or 128 + signal when the child died of one (a
// save killed part-way).
int RunInChild(const std::function<int()>& body);

// The body's exit code, or 128 + signal when the child died of one.
int RunWithFileSizeLimit(long long limitBytes, const std::function<int()>& body);

// Exit code of RunOnFullTmpfs when no tmpfs can be mounted here (no privilege, no mount
// namespace): the caller skips with the reason that comes with it.
constexpr int kCannotMount = 77;
// Mounts a tmpfs of sizeBytes at folder (an existing empty folder) in a mount namespace of the
// child's own and runs the body there; the body calls FillFileSystem when its files are laid.
int RunOnFullTmpfs(const QString& folder, long long sizeBytes, const std::function<int()>& body,
                   std::string* whyNot);
// Writes a filler file into folder until the file system holds no more.
void FillFileSystem(const QString& folder);
// Makes the tmpfs mounted at folder by RunOnFullTmpfs read-only (a disk mounted read-only);
// false when it cannot.
bool RemountReadOnly(const QString& folder);

}  // namespace support
