// The parse of a selected stack file: moved n&k files are found again in the NKData folder.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "board/files/ActiveFile.h"
#include "support/DiskFaults.h"
#include "support/FileBytes.h"
#include "support/MessageRecorder.h"

namespace {

using model::Method;
using support::ReadFile;
using support::WriteFile;

// The board's check: a file that exists stays; otherwise the same name in the folder.
bool CheckNK(const QString& path, const QString& folder, QString& result, QStringList* missing)
{
    // A path that still exists returns false with result left as it is, so the parser keeps that
    // line; this is why the "real.nk" entry stays even though NKData holds a file of the same
    // name.
    if (QFile::exists(path))
        return false;
    // Only the part after the last slash is appended to folder, so folder must end in '/', as
    // every folder these tests pass does; a path without a slash gives lastIndexOf -1, so mid(0)
    // keeps the whole path.
    result = folder + path.mid(path.lastIndexOf('/') + 1);
    if (QFile::exists(result)) {
        // The found path is returned in single quotes, the form a stack file uses for a file name,
        // so the parser can write result into the file as the new line.
        result = "'" + result + "'";
        return true;
    }
    // Found in neither place: the path tried in the folder is recorded and false is returned, so
    // the line stays as written.
    missing->append(result);
    return false;
}

}  // namespace

// Three thin films plus superstrate and substrate: sio2 and tio2 moved and present in NKData, the
// substrate given directly, real.nk still at its own path, none.nk nowhere, so exactly two lines
// are expected to change.
TEST(StackParse, MovedNKFilesAreFoundInTheNKDataFolder)
{
    QTemporaryDir dir;
    // The trailing slash is needed because CheckNK joins folder and file name without a separator.
    const QString nk = dir.filePath("NKData/");
    QDir().mkpath(nk);
    WriteFile(nk + "sio2.nk", "x");
    WriteFile(nk + "tio2.nk", "x");
    // A copy in NKData as well, to show that a path which still exists wins over the folder.
    WriteFile(nk + "real.nk", "x");
    const QString real = dir.filePath("real.nk");
    WriteFile(real, "x");
    const QString stack = dir.filePath("s.tst");
    const QByteArray text = "'1D_Stack'\n"
                            "0.500000             // Grating Periode x in um\n"
                            "3                    // Number of layers\n"
                            "1                    // ''   *File Location*\n"
                            "'/gone/sio2.nk'      // Refraction Index File\n"
                            "1.000000             // Thickness Superstrat#####\n"
                            "0                    // ''   *Direct*\n"
                            "(1.500000,0.000000)  // Refraction Index\n"
                            "1.000000             // Thickness Substrat#####\n"
                            "1                    // #####                     a #####\n"
                            "1                    // ''   *File Location*\n"
                            "'/gone/tio2.nk'      // Refraction Index File\n"
                            "0.100000             // Thickness thin film     #####\n"
                            "1                    // #####                     b #####\n"
                            "1                    // ''   *File Location*\n"
                            "'" + real.toUtf8() + "' // Refraction Index File\n"
                            "0.200000             // Thickness thin film     #####\n"
                            "1                    // #####                     c #####\n"
                            "1                    // ''   *File Location*\n"
                            "'/gone/none.nk'      // Refraction Index File\n"
                            "0.300000             // Thickness thin film     #####\n";
    WriteFile(stack, text);
    QStringList missing;
    support::MessageRecorder rec;
    // The callback forwards to CheckNK and captures missing by reference, so the paths not found
    // can be checked after the parse.
    const board::StackParseResult r = board::ParseStackNKPaths(
        stack, Method::Classic1D, nk, [&](const QString& p, const QString& f, QString& res) {
            return CheckNK(p, f, res, &missing);
        });
    // A parse that succeeds shows no message; on failure the recorded texts are printed joined by
    // '|'.
    EXPECT_TRUE(rec.empty()) << rec.texts().join("|").toStdString();
    EXPECT_EQ(r.linesReplaced, 2);
    EXPECT_EQ(missing, QStringList{nk + "none.nk"});
    QByteArray want = text;
    // The whole line, its trailing comment included, is expected to become only the quoted new
    // path, while every other line stays byte for byte.
    want.replace("'/gone/sio2.nk'      // Refraction Index File", "'" + (nk + "sio2.nk").toUtf8() + "'");
    want.replace("'/gone/tio2.nk'      // Refraction Index File", "'" + (nk + "tio2.nk").toUtf8() + "'");
    EXPECT_EQ(QString::fromUtf8(ReadFile(stack)), QString::fromUtf8(want));
}

TEST(StackParse, BrokenFilesEndTheParseWithoutRewrite)
{
    QTemporaryDir dir;
    const QString stack = dir.filePath("s.tst");
    // The check never finds a file, so any change to the file could only come from the broken
    // input itself.
    auto never = [](const QString&, const QString&, QString&) { return false; };
    // Empty file, header only, a period that is no number, a layer count far beyond the file's
    // end, a negative count, and one layer whose block holds only "77".
    const QByteArray cases[] = {
        "",
        "'1D_Stack'\n",
        "'1D_Stack'\nabc\n",
        "'1D_Stack'\n0.5\n2000000000\n0\n(1.0,0.0)\n1.0\n0\n(1.0,0.0)\n1.0\n",
        "'1D_Stack'\n0.5\n-3\n0\n(1.0,0.0)\n1.0\n0\n(1.0,0.0)\n1.0\n",
        "'1D_Stack'\n0.5\n1\n0\n(1.0,0.0)\n1.0\n0\n(1.0,0.0)\n1.0\n77\n",
    };
    for (const QByteArray& bytes : cases) {
        WriteFile(stack, bytes);
        support::MessageRecorder rec;
        const auto r =
            board::ParseStackNKPaths(stack, Method::Classic1D, dir.filePath("NKData/"), never);
        // Each case must end with nothing replaced and the file's bytes unchanged.
        EXPECT_EQ(r.linesReplaced, 0);
        EXPECT_EQ(ReadFile(stack), bytes);
    }
    // A layer count beyond the file's end reports the line where reading stopped.
    WriteFile(stack, cases[3]);
    support::MessageRecorder rec;
    board::ParseStackNKPaths(stack, Method::Classic1D, dir.filePath("NKData/"), never);
    // The 2000000000-layer file has nine lines, so reading stops after the ninth; the one message
    // starts with the file path, a blank line and that line number.
    ASSERT_EQ(rec.messages().size(), 1u);
    EXPECT_TRUE(rec.messages()[0].text.startsWith(stack + "\n\nError in Line 9:\n"));
}

TEST(StackParse, OldTwoDimensionalKindWarnsOncePerStack)
{
    QTemporaryDir dir;
    const QString stack = dir.filePath("s.tst");
    // One complete '2D_Stack' record; the file holds it twice, so two stacks are read and two
    // messages are expected.
    const QByteArray one = "'2D_Stack'\n0.5\n0.5\n0\n0\n(1.0,0.0)\n1.0\n0\n(1.0,0.0)\n1.0\n";
    WriteFile(stack, one + one);
    support::MessageRecorder rec;
    const auto r = board::ParseStackNKPaths(stack, Method::TwoD, dir.filePath("NKData/"),
                                            [](const QString&, const QString&, QString&) { return false; });
    // The '2D_Stack' kind is read with the 2D parse but is not taken as the new 2D format; only
    // the first message's caption is checked.
    EXPECT_FALSE(r.new2DFormat);
    EXPECT_TRUE(r.parse2D);
    ASSERT_EQ(rec.messages().size(), 2u);
    EXPECT_EQ(rec.messages()[0].caption, "Warning");
}

TEST(StackParse, AStackOnAReadOnlyDiskIsOpenedForWritingOnlyToRewriteALine)
{
    QTemporaryDir dir;
    const QString mount = dir.filePath("disk");
    QDir().mkpath(mount);
    const QString nk = dir.filePath("NKData/");
    QDir().mkpath(nk);
    WriteFile(nk + "gold.nk", "x");
    const QString stack = mount + "/g.tst";
    const QByteArray head = "'1D_Stack'\n0.500000\n0\n";
    const QByteArray tail = "1.000000\n0\n(1.500000,0.000000)\n1.000000\n";
    // Superstrate given directly with no layers, so nothing needs a file lookup.
    const QByteArray direct = head + "0\n(1.000000,0.000000)\n" + tail;
    // Same stack, but the superstrate refers to a moved file that is present in NKData, which lies
    // outside the read-only mount.
    const QByteArray moved = head + "1\n'/gone/gold.nk'\n" + tail;
    std::string whyNot;
    // The body runs on a 64 KiB tmpfs (64 * 1024 = 65536 bytes) and returns 0 on success, 10, 11
    // or 12 for the step that failed, or kCannotMount when no such mount can be made.
    const int code = support::RunOnFullTmpfs(mount, 64 * 1024, [&] {
        WriteFile(stack, direct);
        WriteFile(mount + "/moved.tst", moved);
        if (!support::RemountReadOnly(mount))
            return support::kCannotMount;
        support::MessageRecorder rec;
        QStringList missing;
        const auto check = [&](const QString& p, const QString& f, QString& r) {
            return CheckNK(p, f, r, &missing);
        };
        // Nothing to rewrite: read as on any disk, without a word.
        if (board::ParseStackNKPaths(stack, Method::Classic1D, nk, check).linesReplaced != 0 ||
            !rec.empty())
            return 10;
        // A line to rewrite: the write says why it cannot be made, and the file stays.
        board::ParseStackNKPaths(mount + "/moved.tst", Method::Classic1D, nk, check);
        // Exactly one message is expected, naming the file and the system's reason for the failed
        // write.
        if (rec.texts() != QStringList({"Write Error: could not write\n" + mount +
                                        "/moved.tst\nThe file system is read-only."}))
            return 11;
        // The failed rewrite must leave the original bytes in place.
        return ReadFile(mount + "/moved.tst") == moved ? 0 : 12;
    }, &whyNot);
    // Without mount rights the test is skipped, not failed, and says why.
    if (code == support::kCannotMount)
        GTEST_SKIP() << "a read-only disk needs a tmpfs mount, not allowed here: " << whyNot;
    EXPECT_EQ(code, 0);
}
