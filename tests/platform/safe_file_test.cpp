// Whole-file writes that never lose the old file, appends that never leave half a line, and
// readers that refuse a pipe, a device or a folder without waiting on it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/SafeFile.h"
#include "support/DiskFaults.h"
#include "support/FileBytes.h"

namespace {

class SafeFile : public ::testing::Test {
protected:
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QStringList entries() const
    {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    QTemporaryDir m_dir;
};

TEST_F(SafeFile, AWriteCutShortByTheFileSizeLimitLeavesTheOldFile)
{
    const QString file = path("stack.tst");
    const QByteArray old("'1D_Stack'\n1.000000\n");
    support::WriteFile(file, old);
    // 5,000 bytes only fill the buffer (the failure shows at the flush); 100,000 go straight
    // to the file and fail in the write itself.
    for (const int size : {5000, 100000}) {
        const int code = support::RunWithFileSizeLimit(1000, [&] {
            return platform::WriteFileAtomically(file, QByteArray(size, 'x')) ? 1 : 0;
        });
        EXPECT_EQ(code, 0) << size << " bytes were reported as written";
        EXPECT_EQ(support::ReadFile(file), old);
        EXPECT_EQ(entries(), QStringList({"stack.tst"})) << "no temporary file is left";
    }
    // Below the limit the same write works.
    EXPECT_EQ(support::RunWithFileSizeLimit(1000, [&] {
                  return platform::WriteFileAtomically(file, QByteArray(900, 'y')) ? 0 : 1;
              }),
              0);
    EXPECT_EQ(support::ReadFile(file), QByteArray(900, 'y'));
}

// The step of a save that a test makes fail, with the error it fails with.
struct SaveFaults {
    int unnamed = 0, sync = 0, link = 0, rename = 0;
};

// Whether two paths lie in the same folder.
QString Where(const char* path, const char* other)
{
    return QFileInfo(QFile::decodeName(path)).dir().path() ==
                   QFileInfo(QFile::decodeName(other)).dir().path()
               ? QStringLiteral("beside")
               : QStringLiteral("elsewhere");
}

// Puts recording disk operations in place for one test and the real ones back after it; each
// call is recorded, made (or failed) and then handed to `after`.
class RecordedSaveOperations {
public:
    explicit RecordedSaveOperations(SaveFaults faults = {},
                                    std::function<void(const QString&)> after = {})
        : m_real(platform::SystemSaveOperations())
    {
        // A name another save's file holds already is a step of its own: the save tries the
        // next name.
        const auto step = [this, after](const QString& call, int fault, auto&& real) {
            const int result = fault ? fault : real();
            const QString made = result == EEXIST ? call + QStringLiteral(" (taken)") : call;
            calls << made;
            if (after)
                after(made);
            return result;
        };
        platform::SaveOperations ops;
        ops.unnamed = [this, step, faults](const char* folder, mode_t mode) {
            return step(QStringLiteral("unnamed"), -faults.unnamed,
                        [&] { return m_real.unnamed(folder, mode); });
        };
        ops.sync = [this, step, faults](int fd) {
            return step(QStringLiteral("sync"), faults.sync, [&] { return m_real.sync(fd); });
        };
        ops.link = [this, step, faults](int fd, const char* to) {
            // The targets here end in ".tst"; a temporary name beside one has more after it.
            const QString name = QFileInfo(QFile::decodeName(to)).fileName();
            return step(name.endsWith(QLatin1String(".tst")) ? QStringLiteral("link -> ") + name
                                                              : QStringLiteral("link beside"),
                        faults.link, [&] { return m_real.link(fd, to); });
        };
        ops.rename = [this, step, faults](const char* from, const char* to) {
            return step(QStringLiteral("rename %1 -> %2")
                            .arg(Where(from, to), QFileInfo(QFile::decodeName(to)).fileName()),
                        faults.rename, [&] { return m_real.rename(from, to); });
        };
        m_previous = platform::SetSaveOperations(std::move(ops));
    }
    ~RecordedSaveOperations() { platform::SetSaveOperations(m_previous); }
    QStringList calls;

private:
    platform::SaveOperations m_real;
    platform::SaveOperations m_previous;
};

// A save of the file in a child process, killed between giving its new file a name beside the
// target and renaming it over the target: it leaves that copy ("'killed'") behind.
int SaveKilledAfterItsLink(const QString& file)
{
    return support::RunInChild([&] {
        RecordedSaveOperations ops({}, [](const QString& call) {
            if (call == QLatin1String("link beside"))
                ::raise(SIGKILL);
        });
        return platform::WriteFileAtomically(file, "'killed'\n") ? 10 : 11;
    });
}

TEST_F(SafeFile, ASaveSyncsOnceBeforeTheFileGetsAName)
{
    const QString file = path("stack.tst");
    {
        // A new file is written unnamed and linked under its name.
        RecordedSaveOperations ops;
        ASSERT_TRUE(platform::WriteFileAtomically(file, "'old'\n"));
        EXPECT_EQ(ops.calls, QStringList({"unnamed", "sync", "link -> stack.tst"}));
        EXPECT_EQ(support::ReadFile(file), "'old'\n");
    }
    {
        // An existing one is replaced: the new file gets a name beside it, renamed over it.
        RecordedSaveOperations ops;
        ASSERT_TRUE(platform::WriteFileAtomically(file, "'new'\n"));
        EXPECT_EQ(ops.calls,
                  QStringList({"unnamed", "sync", "link beside", "rename beside -> stack.tst"}));
    }
    EXPECT_EQ(support::ReadFile(file), "'new'\n");
    EXPECT_EQ(entries(), QStringList({"stack.tst"}));
}

TEST_F(SafeFile, AFailedStepIsReportedAndLeavesTheOriginal)
{
    struct Case {
        const char* name;
        SaveFaults faults;
        bool saved;
        QStringList calls;
    };
    const Case cases[] = {
        {"sync", {0, EIO, 0, 0}, false, {"unnamed", "sync"}},
        {"link", {0, 0, EMLINK, 0}, false, {"unnamed", "sync", "link beside"}},
        {"rename", {0, 0, 0, EXDEV}, false,
         {"unnamed", "sync", "link beside", "rename beside -> stack.tst"}},
        {"unnamed", {EMFILE, 0, 0, 0}, false, {"unnamed"}},
        // A file system that cannot sync does not stop the save.
        {"no sync", {0, EINVAL, 0, 0}, true,
         {"unnamed", "sync", "link beside", "rename beside -> stack.tst"}},
        // Without unnamed files the temporary file is a named one beside the target.
        {"no unnamed files", {EOPNOTSUPP, 0, 0, 0}, true,
         {"unnamed", "sync", "rename beside -> stack.tst"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path("stack.tst");
        support::WriteFile(file, "'old'\n");
        RecordedSaveOperations ops(c.faults);
        QString error;
        const bool ok = platform::WriteFileAtomically(file, "'new'\n", &error);
        EXPECT_EQ(ops.calls, c.calls);
        EXPECT_EQ(ok, c.saved);
        EXPECT_EQ(support::ReadFile(file), c.saved ? "'new'\n" : "'old'\n");
        EXPECT_EQ(entries(), QStringList({"stack.tst"})) << "no temporary file is left";
        if (c.saved)
            continue;
        // The reason is the system's own text, as a sentence.
        const int err = c.faults.unnamed + c.faults.sync + c.faults.link + c.faults.rename;
        EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(err)) + QLatin1Char('.'));
    }
}

// A save killed at any moment, in a child process, leaves the old file or the whole new one
// and nothing beside it: a kill while it writes or once it has synced, before the new file
// has a name; and a termination request just as it has a name waits until it has the
// target's. (Only a kill that cannot wait, landing between the two calls, could leave it.)
TEST_F(SafeFile, ASaveKilledAtAnyMomentLeavesNothingBehind)
{
    const QString file = path("stack.tst");
    const QByteArray old("'old'\n");
    constexpr int kChunks = 16;
    const QByteArray chunk(512 * 1024, 'n');  // 8 MB in all
    struct Point {
        QString name;
        int afterChunks;  // the kill comes after so many chunks (-1: in a step of the commit)
        QString step;
        int signal;
        bool saved;
    };
    std::vector<Point> points;
    for (int k = 0; k <= kChunks; k += 2)
        points.push_back({QStringLiteral("after %1 chunks").arg(k), k, {}, SIGKILL, false});
    points.push_back({"synced, before it has a name", -1, "sync", SIGKILL, false});
    points.push_back({"terminated as it gets a name", -1, "link beside", SIGTERM, true});
    for (const Point& p : points) {
        SCOPED_TRACE(p.name.toStdString());
        support::WriteFile(file, old);
        const int code = support::RunInChild([&] {
            RecordedSaveOperations ops({}, [&](const QString& call) {
                if (call == p.step)
                    ::raise(p.signal);
            });
            platform::CAtomicFile out(file);
            if (!out.Open())
                return 10;
            for (int i = 0; i < kChunks; ++i) {
                if (i == p.afterChunks)
                    ::raise(p.signal);
                out.Write(chunk);
            }
            if (p.afterChunks == kChunks)
                ::raise(p.signal);
            return out.Commit() ? 11 : 12;
        });
        EXPECT_EQ(code, 128 + p.signal);
        EXPECT_EQ(entries(), QStringList({"stack.tst"}));
        const QByteArray now = support::ReadFile(file);
        EXPECT_EQ(now.size(), p.saved ? kChunks * chunk.size() : old.size());
        EXPECT_EQ(now.left(5), p.saved ? chunk.left(5) : old.left(5));
    }
}

// A save killed between giving its file a name and renaming it over the target leaves a whole
// copy beside it. The next save of the same file removes such copies, but not one that a save
// still running holds, nor any file a user could have made.
TEST_F(SafeFile, ASaveRemovesTheCopiesKilledSavesOfTheFileLeftAndNothingElse)
{
    const QString file = path("stack.tst");
    support::WriteFile(file, "'old'\n");
    ASSERT_EQ(SaveKilledAfterItsLink(file), 128 + SIGKILL);
    ASSERT_EQ(SaveKilledAfterItsLink(file), 128 + SIGKILL);
    QStringList leftovers = entries();
    leftovers.removeAll(QStringLiteral("stack.tst"));
    ASSERT_EQ(leftovers.size(), 2) << entries().join(' ').toStdString();
    for (const QString& name : leftovers)
        EXPECT_EQ(support::ReadFile(path(name.toUtf8().constData())), "'killed'\n");

    // Files that only look alike: the user's, or another file's.
    const QStringList others = {"stack.tst.bak", "stack.tst.k3j2", ".stack.tst.talven-save-",
                                ".stack.tst.talven-save-Copy", ".other.tst.talven-save-k3j2",
                                "x.stack.tst.talven-save-k3j2"};
    for (const QString& name : others)
        support::WriteFile(path(name.toUtf8().constData()), "mine\n");

    // Another save of the file, stopped between the link and the rename until told to go on.
    int ready[2];
    int go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t running = ::fork();
    ASSERT_GE(running, 0);
    if (running == 0) {
        ::close(ready[0]);
        ::close(go[1]);
        RecordedSaveOperations ops({}, [&](const QString& call) {
            char c = 'r';
            if (call == QLatin1String("link beside") &&
                (::write(ready[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1))
                ::_exit(12);
        });
        ::_exit(platform::WriteFileAtomically(file, "'running'\n") ? 0 : 11);
    }
    ::close(ready[1]);
    ::close(go[0]);
    int status = 0;
    char c = 0;
    if (::read(ready[0], &c, 1) != 1) {
        ::waitpid(running, &status, 0);
        FAIL() << "the running save ended before its rename: " << status;
    }
    QStringList expected = QStringList(others) << QStringLiteral("stack.tst");
    QStringList runningFile;
    for (const QString& name : entries())
        if (!expected.contains(name) && !leftovers.contains(name))
            runningFile << name;
    EXPECT_EQ(runningFile.size(), 1) << runningFile.join(' ').toStdString();

    EXPECT_TRUE(platform::WriteFileAtomically(file, "'new'\n"));
    EXPECT_EQ(support::ReadFile(file), "'new'\n");
    expected << runningFile;
    expected.sort();
    EXPECT_EQ(entries(), expected);

    // The running save ends as it would have: its file replaces the target.
    EXPECT_EQ(::write(go[1], &c, 1), 1);
    ::close(go[1]);
    ::close(ready[0]);
    ASSERT_EQ(::waitpid(running, &status, 0), running);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(support::ReadFile(file), "'running'\n");
    QStringList after = QStringList(others) << QStringLiteral("stack.tst");
    after.sort();
    EXPECT_EQ(entries(), after);
    for (const QString& name : others)
        EXPECT_EQ(support::ReadFile(path(name.toUtf8().constData())), "mine\n");
}

// The next save finds what a killed save left by its name alone, never by listing the folder:
// it costs the same beside 10 or 100,000 other files, and works in a folder the saver may
// write in but not list. Root lists any folder, so there the save runs as another user.
TEST_F(SafeFile, AKilledSavesCopyIsRemovedWithoutListingTheFolder)
{
    const QString folder = path("unlisted");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/stack.tst");
    support::WriteFile(file, "'old'\n");
    ASSERT_EQ(SaveKilledAfterItsLink(file), 128 + SIGKILL);
    const auto inFolder = [&] {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    };
    ASSERT_EQ(inFolder().size(), 2) << inFolder().join(' ').toStdString();

    const QByteArray native = QFile::encodeName(folder);
    const uid_t nobody = 65534;
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0777), 0);
        ASSERT_EQ(::chown(native.constData(), nobody, nobody), 0);
        for (const QString& name : inFolder())
            ASSERT_EQ(::chown(QFile::encodeName(folder + '/' + name).constData(), nobody, nobody), 0);
    }
    ASSERT_EQ(::chmod(native.constData(), 0300), 0);  // write and enter, not list
    constexpr int kFolderOutOfReach = 77;
    const auto save = [&] {
        if (::access(native.constData(), W_OK | X_OK) != 0)
            return kFolderOutOfReach;
        if (DIR* listed = ::opendir(native.constData())) {
            ::closedir(listed);
            return 12;  // the folder can be listed after all: the test would show nothing
        }
        return platform::WriteFileAtomically(file, "'new'\n") ? 0 : 11;
    };
    const int code = !root ? save() : support::RunInChild([&] {
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            return 13;
        return save();
    });
    ASSERT_EQ(::chmod(native.constData(), 0700), 0);
    if (code == kFolderOutOfReach)
        GTEST_SKIP() << "the test folder's parents do not let another user in";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(support::ReadFile(file), "'new'\n");
    EXPECT_EQ(inFolder(), QStringList({"stack.tst"}));
}

// Any file the system lets a user make can be saved again, however long its name (up to the
// 255 bytes a folder takes) or its path (up to the 4,095 bytes the system takes): the
// temporary name beside it fits the folder, and a path that would grow too long is reached
// through its folder. Each is saved often, as one with a name of its own and one without
// (where the file system has no unnamed files).
TEST_F(SafeFile, AFileWithTheLongestNameOrPathTheSystemTakesIsSavedAgain)
{
    // A folder below the test's whose path has exactly so many bytes.
    const auto folderOf = [&](qsizetype bytes) {
        QByteArray folder = QFile::encodeName(m_dir.path());
        while (folder.size() < bytes) {
            const qsizetype left = bytes - folder.size() - 1;
            folder += '/' + QByteArray(left > 250 ? std::min<qsizetype>(200, left - 50) : left, 'd');
            if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
                return QByteArray();
        }
        return folder;
    };
    struct Case {
        qsizetype pathBytes;  // 0: in the test's folder
        int nameBytes;
    };
    const Case cases[] = {{0, 229}, {0, 240}, {0, 241}, {0, 254}, {0, 255},
                          {PATH_MAX - 1, 5}, {PATH_MAX - 1, 255}, {PATH_MAX - 30, 200}};
    for (const Case& c : cases) {
        const QByteArray folder = c.pathBytes ? folderOf(c.pathBytes - c.nameBytes - 1)
                                              : QFile::encodeName(m_dir.path()) + "/n" +
                                                    QByteArray::number(c.nameBytes);
        ::mkdir(folder.constData(), 0700);
        ASSERT_FALSE(folder.isEmpty());
        const QByteArray native = folder + '/' + QByteArray(c.nameBytes, 'n');
        const QString file = QFile::decodeName(native);
        for (const bool unnamed : {true, false}) {
            SCOPED_TRACE(testing::Message() << native.size() << " bytes, name " << c.nameBytes
                                            << (unnamed ? ", unnamed" : ", named"));
            RecordedSaveOperations ops({unnamed ? 0 : EOPNOTSUPP, 0, 0, 0});
            for (int k = 0; k < 12; ++k) {
                const QByteArray bytes = "'" + QByteArray::number(k) + "'\n";
                QString error;
                ASSERT_TRUE(platform::WriteFileAtomically(file, bytes, &error))
                    << "save " << k << ": " << error.toStdString();
                ASSERT_EQ(support::ReadFile(file), bytes);
            }
            const QStringList left = QDir(QFile::decodeName(folder))
                                         .entryList(QDir::Files | QDir::Hidden | QDir::System);
            EXPECT_EQ(left.size(), 1) << left.join(' ').toStdString();
        }
    }
}

// The bytes this process has read so far, by any means.
qint64 BytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// A file's stamp (device, inode, size, modification and change times) tells that it is the
// same without reading it; when the stamp moved, the bytes decide. A change that keeps the
// size and sets the modification time back still moves the change time. A file changed
// within two seconds before it was noted is compared by its bytes whatever its stamp (a
// coarse clock may give a change made then the same times), so the file here is older.
TEST_F(SafeFile, ASnapshotReadsAFileAgainOnlyWhenItsStampMoved)
{
    const QString file = path("stack.tst");
    const QByteArray bytes(1 << 20, 'b');
    support::WriteFile(file, bytes);
    const QByteArray native = QFile::encodeName(file);
    ::usleep(2100000);
    ASSERT_GE(BytesReadSoFar(), 0) << "no count of the bytes read";
    qint64 before = BytesReadSoFar();
    const platform::FileSnapshot noted = platform::FileSnapshot::Take(file);
    EXPECT_GE(BytesReadSoFar() - before, bytes.size());

    struct stat st {};
    ASSERT_EQ(::stat(native.constData(), &st), 0);
    before = BytesReadSoFar();
    EXPECT_TRUE(noted.SameAt(file));
    EXPECT_LT(BytesReadSoFar() - before, bytes.size() / 4) << "an unchanged file was read";

    // One byte in the middle changed in place and the times set back: only the change time
    // tells, and it does.
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(bytes.size() / 2));
        ASSERT_EQ(f.write("c", 1), 1);
    }
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, native.constData(), times, 0), 0);
    EXPECT_FALSE(noted.SameAt(file));

    // The bytes it had written again: read, and the same.
    support::WriteFile(file, bytes);
    before = BytesReadSoFar();
    EXPECT_TRUE(noted.SameAt(file));
    EXPECT_GE(BytesReadSoFar() - before, bytes.size());

    // Gone, or a folder in its place: changed; nothing noted and nothing there: the same.
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_FALSE(noted.SameAt(file));
    ASSERT_TRUE(QDir().mkdir(file));
    EXPECT_FALSE(noted.SameAt(file));
    EXPECT_TRUE(platform::FileSnapshot::Take(path("missing")).SameAt(path("missing")));
    EXPECT_TRUE(platform::FileSnapshot::Take(file).SameAt(file));
}

// A new file gets the permissions the user's mask gives, as any program's new file does; a
// saver that made it private (0600) would hide a stack from the group that shares the folder.
TEST_F(SafeFile, ANewFileHasThePermissionsTheUmaskGives)
{
    const mode_t old = ::umask(022);
    for (const bool unnamed : {true, false}) {
        for (const mode_t mask : {mode_t(022), mode_t(002), mode_t(027), mode_t(0)}) {
            SCOPED_TRACE(testing::Message() << (unnamed ? "unnamed " : "named ") << std::oct << mask);
            const QString file = path("new.tst");
            QFile::remove(file);
            // Without unnamed files the temporary file is made with a name.
            RecordedSaveOperations ops({unnamed ? 0 : EOPNOTSUPP, 0, 0, 0});
            ::umask(mask);
            const bool saved = platform::WriteFileAtomically(file, "'new'\n");
            ::umask(022);
            ASSERT_TRUE(saved);
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);
        }
    }
    ::umask(old);
}

TEST_F(SafeFile, TheReplacementKeepsPermissionsAndTheLinkToIt)
{
    const QString file = path("stack.tst");
    support::WriteFile(file, "'old'\n");
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    const QString link = path("link.tst");
    ASSERT_TRUE(QFile::link(file, link));
    ASSERT_TRUE(platform::WriteFileAtomically(link, "'new'\n"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(support::ReadFile(file), "'new'\n");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(), QStringList({"link.tst", "stack.tst"}));
}

// A file that may not be written is refused, not replaced, although its folder would let a
// new file take its place. Root may write any file, so there the save runs as another user:
// the check must hold where it matters, not pass unseen.
TEST_F(SafeFile, AReadOnlyFileIsRefusedNotReplaced)
{
    const QString file = path("stack.tst");
    support::WriteFile(file, "'old'\n");
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0777), 0);
    constexpr int kFolderOutOfReach = 77;
    const auto save = [&] {
        if (::access(QFile::encodeName(m_dir.path()).constData(), W_OK | X_OK) != 0)
            return kFolderOutOfReach;
        QString error;
        if (platform::WriteFileAtomically(file, "'new'\n", &error))
            return 10;  // replaced
        return error == QStringLiteral("The file is read-only.") ? 0 : 11;
    };
    const uid_t nobody = 65534;
    const int code = ::geteuid() != 0 ? save() : support::RunInChild([&] {
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            return 12;
        return save();
    });
    if (code == kFolderOutOfReach)
        GTEST_SKIP() << "the test folder's parents do not let another user in";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(support::ReadFile(file), "'old'\n");
    EXPECT_EQ(entries(), QStringList({"stack.tst"}));
}

TEST_F(SafeFile, AnAppendCutShortLeavesTheFileAtItsOldLength)
{
    const QString file = path("project.tpr");
    support::WriteFile(file, "0\n'input'\n");
    EXPECT_EQ(support::RunWithFileSizeLimit(20, [&] {
                  return platform::AppendToFile(file, "0.400000\n0.420000\n") ? 1 : 0;
              }),
              0);
    EXPECT_EQ(support::ReadFile(file), "0\n'input'\n");
    EXPECT_TRUE(platform::AppendToFile(file, "0.4\n"));
    EXPECT_EQ(support::ReadFile(file), "0\n'input'\n0.4\n");
}

TEST_F(SafeFile, AFullDiskFailsEvenASmallWrite)
{
    const QString mount = path("disk");
    ASSERT_TRUE(QDir().mkpath(mount));
    const QString file = mount + QStringLiteral("/talven.ctr");
    std::string whyNot;
    const int code = support::RunOnFullTmpfs(mount, 64 * 1024, [&] {
        support::WriteFile(file, "'a'\n");
        support::FillFileSystem(mount);
        if (platform::WriteFileAtomically(file, "'b'\n'c'\n"))
            return 10;  // success reported on a full disk
        // The old file's page has room for a few bytes more; two pages have none.
        if (platform::AppendToFile(file, QByteArray(8192, 'd')))
            return 11;
        if (support::ReadFile(file) != "'a'\n")
            return 12;  // the old file was harmed
        return QDir(mount).entryList(QDir::Files | QDir::Hidden).size() == 2 ? 0 : 13;
    }, &whyNot);
    if (code == support::kCannotMount)
        GTEST_SKIP() << "a small full disk needs a tmpfs mount, not allowed here: " << whyNot;
    EXPECT_EQ(code, 0);
}

TEST_F(SafeFile, PipesDevicesAndFoldersAreRefusedWithoutWaiting)
{
    const QString fifo = path("talven.ctr");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        QString path;
        platform::FileKind kind;
    };
    const Case cases[] = {{fifo, platform::FileKind::NotRegular},
                          {QStringLiteral("/dev/null"), platform::FileKind::NotRegular},
                          {m_dir.path(), platform::FileKind::NotRegular},
                          {path("missing"), platform::FileKind::Missing},
                          {QString(), platform::FileKind::Missing}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(platform::KindOfFile(c.path), c.kind);
        QFile f;
        platform::FileKind kind = platform::FileKind::Regular;
        EXPECT_FALSE(platform::OpenRegularFile(f, c.path, QIODevice::ReadWrite, &kind));
        EXPECT_EQ(kind, c.kind);
        QByteArray bytes;
        EXPECT_FALSE(platform::ReadRegularFile(c.path, &bytes));
        EXPECT_FALSE(platform::IsReadableFile(c.path));
    }
    // Writers refuse them too, and the pipe stays a pipe.
    EXPECT_FALSE(platform::CanWriteFile(fifo));
    EXPECT_FALSE(platform::AppendToFile(fifo, "x\n"));
    EXPECT_FALSE(platform::WriteFileAtomically(fifo, "x\n"));
    EXPECT_FALSE(platform::WriteFileAtomically(m_dir.path(), "x\n"));
    EXPECT_EQ(platform::KindOfFile(fifo), platform::FileKind::NotRegular);

    // A regular file passes; a missing one can be created.
    EXPECT_TRUE(platform::CanWriteFile(path("new.txt")));
    EXPECT_EQ(platform::KindOfFile(path("new.txt")), platform::FileKind::Regular);
    QByteArray bytes;
    EXPECT_TRUE(platform::ReadRegularFile(path("new.txt"), &bytes));
}

}  // namespace
