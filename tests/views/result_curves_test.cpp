// Reading result files into curves.
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/MessageRecorder.h"
#include "views/ResultCurves.h"

namespace {

// Serves the reader a plain list of paths. Each removal also rebuilds countText as "%1 File(s)",
// so a test can check both the list and the count after the reader drops files.
class StringFileList : public CResultFileList {
public:
    QStringList files;
    QString countText;
    int GetResultFileCount() const override { return static_cast<int>(files.size()); }
    QString GetResultFile(int index) const override { return files.value(index); }
    void RemoveResultFile(int index) override
    {
        files.removeAt(index);
        countText = QStringLiteral("%1 File(s)").arg(files.size());
    }
};

// Writes the bytes to a file in the temporary folder and returns its path; a failed open is
// flagged through EXPECT_TRUE.
QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

}  // namespace

TEST(ParseResultCurve, Lines)
{
    // Each line gives an x y pair, read the way "%f %f" reads it, and text after the pair is
    // ignored. Blank lines and lines that start with "//" are skipped, but blanks before the
    // comment mark make the line fail. 1e-50 becomes 0, while inf, nan, 1e50, a comma, a single
    // value or a doubled sign fail. Empty text succeeds with no points.
    const struct {
        const char* text;
        bool ok;
        std::vector<float> xy;
    } cases[] = {
        {"1.0 2.0\n// comment\n\n1.5 2.5 9.9\n", true, {1.0f, 2.0f, 1.5f, 2.5f}},
        {"  \t\r\n0.5\t-1e-3\r\n//x y\r\n", true, {0.5f, -0.001f}},
        {"+1 .5\n2. 3 rest of line", true, {1, 0.5f, 2, 3}},
        {"1.0-2.0\n", true, {1, -2}},  // as "%f %f" reads it
        {"1e-50 1\n", true, {0, 1}},
        {"1.0,2.0\n", false, {}},
        {"1.0\n", false, {}},
        {"  // blanks before the comment mark\n", false, {}},
        {"x 1\n", false, {}},
        {"1 inf\n", false, {}},
        {"nan 1\n", false, {}},
        {"1e50 1\n", false, {}},
        {"+-1 1\n", false, {}},
        {"", true, {}},
    };
    for (const auto& c : cases) {
        std::vector<float> xy;
        EXPECT_EQ(ParseResultCurve(QByteArray(c.text), xy), c.ok) << c.text;
        // The points are compared only when parsing succeeds.
        if (c.ok) {
            EXPECT_EQ(xy, c.xy) << c.text;
        }
    }
}

// A result file saved by a Windows editor gives the same curve.
TEST(ReadResultCurves, WindowsAdditionsGiveTheSameCurve)
{
    QTemporaryDir dir;
    support::MessageRecorder messages;
    StringFileList list;
    // a.txt starts with a UTF-8 byte order mark and ends with a Ctrl-Z. In b.txt the Ctrl-Z ends
    // the text, so "1 1" after it is not read.
    list.files = {Write(dir, "a.txt", "\xEF\xBB\xBF" "7 8\r\n9 10\r\n\x1A"),
                  Write(dir, "b.txt", "7 8\n9 10\x1A\n1 1\n")};
    const std::vector<ResultCurve> curves = ReadResultCurves(list);
    ASSERT_EQ(curves.size(), 2u);
    for (const ResultCurve& curve : curves)
        EXPECT_EQ(curve.xy, (std::vector<float>{7, 8, 9, 10})) << curve.path.toStdString();
    EXPECT_TRUE(messages.messages().empty());
}

TEST(ReadResultCurves, ListOfFiles)
{
    QTemporaryDir dir;
    support::MessageRecorder messages;
    StringFileList list;
    const QString commentsOnly = Write(dir, "comments.txt", "// only\n\n// comments\n");
    const QString bad = Write(dir, "bad.txt", "1 1\n2 2\n1.0,2.0\n4 4\n");
    const QString missing = dir.filePath("gone.txt");
    const QString good = Write(dir, "good.dat", "7 8\r\n9 10\r\n");
    // The list holds a comments-only file, a file with a bad line, a file that is not there, a
    // good file, and the folder itself.
    list.files = {commentsOnly, bad, missing, good, dir.path()};

    const std::vector<ResultCurve> curves = ReadResultCurves(list);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0].path, good);
    EXPECT_EQ(curves[0].xy, (std::vector<float>{7, 8, 9, 10}));  // starts with its own point
    // Failed entries are removed from the list, while the comments-only file stays without giving
    // a curve. Two entries are left, so countText reads "2 File(s)".
    EXPECT_EQ(list.files, QStringList({commentsOnly, good}));
    EXPECT_EQ(list.countText, "2 File(s)");
    ASSERT_EQ(messages.messages().size(), 3u);
    // The messages come in list order, one for each removed entry.
    EXPECT_EQ(messages.messages()[0].text, "Error read file " + bad);
    EXPECT_EQ(messages.messages()[1].text, "File not found: " + missing);
    EXPECT_EQ(messages.messages()[2].text, "Error read file " + dir.path());  // a folder
    EXPECT_EQ(messages.messages()[0].caption, "Error");
    EXPECT_EQ(messages.messages()[0].flags, platform::MB_TASKMODAL | platform::MB_ICONERROR);

    StringFileList empty;
    // An empty list gives no curves.
    EXPECT_TRUE(ReadResultCurves(empty).empty());
}

TEST(ReadResultCurves, EveryPointOfEveryFileIsRead)
{
    QTemporaryDir dir;
    support::MessageRecorder messages;
    StringFileList list;
    // Each file holds 3000 lines "i f", with x running from 0 to 2999 and y the file's number.
    for (int f = 0; f < 3; ++f) {
        QByteArray text;
        for (int i = 0; i < 3000; ++i)
            text += QByteArray::number(i) + ' ' + QByteArray::number(f) + '\n';
        list.files << Write(dir, QStringLiteral("r%1.txt").arg(f), text);
    }
    const std::vector<ResultCurve> curves = ReadResultCurves(list);
    ASSERT_EQ(curves.size(), 3u);
    for (const ResultCurve& c : curves)
        EXPECT_EQ(c.PointCount(), 3000u);
    // PointCount counts x y pairs, so index 2 * 2999 is the x of the third file's last point.
    EXPECT_EQ(curves[2].xy[2 * 2999], 2999.0f);
    EXPECT_TRUE(messages.empty());
}
