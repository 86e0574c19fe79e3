// Whole-file writes that never lose the old file, appends that never leave half a line, and
// readers that refuse a pipe, a device or a folder without waiting on it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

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

// Puts recording disk operations in place for one test and the real ones back after it.
class RecordedSaveOperations {
public:
    explicit RecordedSaveOperations(int syncError = 0, int renameError = 0)
    {
        platform::SaveOperations ops;
        ops.sync = [this, syncError](int fd) {
            calls << QStringLiteral("sync");
            return syncError ? syncError : m_real.sync(fd);
        };
        ops.rename = [this, renameError](const char* from, const char* to) {
            calls << QStringLiteral("rename %1 -> %2")
                         .arg(QFileInfo(QFile::decodeName(from)).dir().path() ==
                                      QFileInfo(QFile::decodeName(to)).dir().path()
                                  ? QStringLiteral("beside")
                                  : QStringLiteral("elsewhere"),
                              QFileInfo(QFile::decodeName(to)).fileName());
            return renameError ? renameError : m_real.rename(from, to);
        };
        m_real = platform::SetSaveOperations(std::move(ops));
    }
    ~RecordedSaveOperations() { platform::SetSaveOperations(m_real); }
    QStringList calls;

private:
    platform::SaveOperations m_real;
};

TEST_F(SafeFile, ASaveSyncsOnceBeforeItsRename)
{
    const QString file = path("stack.tst");
    support::WriteFile(file, "'old'\n");
    RecordedSaveOperations ops;
    ASSERT_TRUE(platform::WriteFileAtomically(file, "'new'\n"));
    EXPECT_EQ(ops.calls, QStringList({"sync", "rename beside -> stack.tst"}));
    EXPECT_EQ(support::ReadFile(file), "'new'\n");
    EXPECT_EQ(entries(), QStringList({"stack.tst"}));
}

TEST_F(SafeFile, AFailedSyncOrRenameIsReportedAndLeavesTheOriginal)
{
    struct Case {
        const char* name;
        int syncError, renameError;
        QStringList calls;
    };
    const Case cases[] = {
        {"sync", EIO, 0, {"sync"}},
        {"rename", 0, EXDEV, {"sync", "rename beside -> stack.tst"}},
        // A file system that cannot sync does not stop the save.
        {"no sync", EINVAL, 0, {"sync", "rename beside -> stack.tst"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path("stack.tst");
        support::WriteFile(file, "'old'\n");
        RecordedSaveOperations ops(c.syncError, c.renameError);
        QString error;
        const bool ok = platform::WriteFileAtomically(file, "'new'\n", &error);
        EXPECT_EQ(ops.calls, c.calls);
        if (c.syncError == EINVAL) {
            EXPECT_TRUE(ok);
            continue;
        }
        EXPECT_FALSE(ok);
        // The reason is the system's own text, as a sentence.
        const int err = c.syncError ? c.syncError : c.renameError;
        EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(err)) + QLatin1Char('.'));
        EXPECT_EQ(support::ReadFile(file), "'old'\n");
        EXPECT_EQ(entries(), QStringList({"stack.tst"})) << "no temporary file is left";
    }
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
