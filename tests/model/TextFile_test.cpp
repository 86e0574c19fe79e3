/*
 * Checks how CTextFile reads typed values from the lines of a text file, formats values it writes,
 * and rewrites the whole file when it is saved or destroyed after a change. Each test gets a fresh
 * temporary folder from the TextFileTest fixture. write() puts exact bytes there, a CTextFile is
 * opened on them and edited inside a block, and contents() then compares the bytes on disk, so the
 * destructor's write is part of what is tested. Failures must show as recorded messages, never as
 * dialogs. Disk faults run inside support helpers that return a code, and a test skips when no
 * mount is allowed.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <clocale>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <random>
#include <vector>

#include "model/TextFile.h"
#include "support/DiskFaults.h"
#include "support/FileBytes.h"
#include "support/MessageRecorder.h"

// Readable failure output for byte and text comparisons.
void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << ::testing::PrintToString(bytes.toStdString());
}
// Failure output shows the text as UTF-8 through toStdString, so letters beyond ASCII print as
// their bytes.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << ::testing::PrintToString(text.toStdString());
}

namespace {

// Every error message in these tests must carry exactly these flags, checked message by message in
// the open-failure test.
const unsigned kErrorFlags = platform::MB_TASKMODAL | platform::MB_ICONERROR;

// The message of a write that failed, with its reason.
QString WriteError(const QString& file, const char* reason)
{
    // QFileInfo makes the path absolute, so a file named from the current folder compares equal to
    // the path the class reports. The reason is Latin-1, so it may only hold ASCII.
    return "Write Error: could not write\n" + QFileInfo(file).absoluteFilePath() + "\n" +
           QString::fromLatin1(reason);
}

// The temporary folder is removed with the fixture, so no file written by one test is seen by
// another.
class TextFileTest : public ::testing::Test {
protected:
    // Every helper defaults to "f.txt", so a test that names no file reads and writes the same
    // one.
    QString path(const QString& name = QStringLiteral("f.txt")) const { return m_dir.filePath(name); }

    // EXPECT, not ASSERT, because a gtest ASSERT cannot return from a function that returns a
    // value. The QFile closes when it goes out of scope, so the bytes are on disk before the
    // caller opens the path. The folder must already exist, as the "sub/f.txt" test arranges with
    // mkdir.
    QString write(const QByteArray& bytes, const QString& name = QStringLiteral("f.txt")) const
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path(name);
    }

    // "<missing>" keeps a file that cannot be opened from ever equalling an expected empty
    // content, such as the created file without lines.
    QByteArray contents(const QString& name = QStringLiteral("f.txt")) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Owned by the fixture; every path() is inside it.
    QTemporaryDir m_dir;
};

// ---------------------------------------------------------------------------------------------
// Reading typed values

struct ReadCase {
    // The line exactly as the file holds it, comment included; each case becomes one line of the
    // same file.
    const char* line;
    // One of the val type codes, passed unchanged to ReadValue.
    int type;
    // Whether ReadValue must succeed; on failure the target must also be left exactly as it was.
    bool ok;
    std::vector<double> numbers;  // expected numbers (ints, floats, logical) for numeric types
    const char* text;             // expected string for valString
};

// A table of lines and types that shows what each type accepts: a point decides between integer
// and float, only lowercase .t. and .f. are logical, and a value text is bounded by the comment or
// by the closing quote.
TEST_F(TextFileTest, ReadValueFollowsTheTypeRules)
{
    // Among the rules the table shows: an exponent with a sign reads as a float, while an exponent
    // that overflows is no number. A string with no closing quote takes the whole rest of the
    // line, its "//" included. A quoted digit is no integer. valFloat3 ignores a number that
    // stands in the comment.
    const std::vector<ReadCase> cases = {
        {"42   // n", valInt, true, {42}, nullptr},
        {"-7", valInt, true, {-7}, nullptr},
        {"5\t// after a TAB", valInt, true, {5}, nullptr},
        {"1.0", valInt, false, {}, nullptr},           // integers never from a text with a point
        {"1", valFloat, false, {}, nullptr},           // floats never from one without
        {"1.000000", valFloat, true, {1.0}, nullptr},
        {"+2.5e1   // c", valFloat, true, {25.0}, nullptr},
        {"1.0e999", valFloat, false, {}, nullptr},     // overflow is not a number
        {"abc", valInt, false, {}, nullptr},
        {".t.", valLogical, true, {1}, nullptr},
        {".t.      // flag", valLogical, true, {1}, nullptr},
        {".f.", valLogical, true, {0}, nullptr},
        {".T.", valLogical, false, {}, nullptr},
        {".t.", valInt, false, {}, nullptr},
        {"(1.5,-2)", valComplex, true, {1.5, -2}, nullptr},
        {"(1.5,x)", valComplex, false, {}, nullptr},
        {"(1.5,2.5)", valFloat2, false, {}, nullptr},
        {"'C:\\data\\n k.nk'   // path", valString, true, {}, "C:\\data\\n k.nk"},
        {"'no closing quote // c", valString, true, {}, "no closing quote // c"},
        {"''", valString, true, {}, ""},
        {"'7'", valInt, false, {}, nullptr},
        {"1.5 2.5      // two", valFloat2, true, {1.5, 2.5}, nullptr},
        {"1.5 2.5      // two", valFloat3, false, {}, nullptr},
        {"1.5 2.5 3.5 // 4.5", valFloat3, true, {1.5, 2.5, 3.5}, nullptr},
        {"1.5 2.5 3.5", valFloat2, false, {}, nullptr},
        {"0.1 -0.2 3 4", valFloat4, true, {0.1, -0.2, 3, 4}, nullptr},
        {"1.5 2 3 4 5", valFloat5, true, {1.5, 2, 3, 4, 5}, nullptr},
        {"1.5 2 3 4 5 6 7", valFloat6, true, {1.5, 2, 3, 4, 5, 6}, nullptr},
        {"0.1234567890123", valDouble, true, {0.1234567890123}, nullptr},
        {"3 4   // pair", valIntPair, true, {3, 4}, nullptr},
        {"3", valIntPair, false, {}, nullptr},
        {"1.5", valRawLine, false, {}, nullptr},       // write-only types never read
        {"1 2.5 3.5", valOrderAngles, false, {}, nullptr},
    };
    // CR LF line ends on every case, so each read also shows that the CR never becomes part of a
    // value.
    QByteArray file;
    for (const ReadCase& c : cases)
        file.append(c.line).append("\r\n");
    // Read mode only: nothing here may be written back.
    CTextFile tf(write(file), CTextFile::modeRead);
    // One line per case: none merged or dropped, so case i is file line i.
    ASSERT_EQ(tf.GetLineCount(), static_cast<int>(cases.size()));

    for (size_t i = 0; i < cases.size(); ++i) {
        const ReadCase& c = cases[i];
        SCOPED_TRACE(std::string(c.line) + " as type " + std::to_string(c.type));
        // Large enough for six ints or floats, or one double: the largest target any case writes.
        union {
            int i[6];
            float f[6];
            double d;
        } v;
        // Every byte is set to 0x5A, so a failed read that wrote even its first int shows as a
        // changed v.i[0], which holds 0x5A5A5A5A only while untouched.
        std::memset(&v, 0x5A, sizeof v);
        QString s = QStringLiteral("untouched");
        // The string types write into a QString; every other type writes into the union.
        void* target = (c.type == valString || c.type == valRawLine) ? static_cast<void*>(&s)
                                                                      : static_cast<void*>(&v);
        ASSERT_EQ(tf.ReadValue(static_cast<int>(i), c.type, target), c.ok);
        // A failed read must change neither target, the string nor the numbers.
        if (!c.ok) {
            EXPECT_EQ(s, "untouched");
            EXPECT_EQ(v.i[0], 0x5A5A5A5A);
            continue;
        }
        if (c.type == valString) {
            EXPECT_EQ(s, QString::fromUtf8(c.text));
            continue;
        }
        // Only as many elements as the case lists are compared; the rest of the union is not
        // checked.
        for (size_t k = 0; k < c.numbers.size(); ++k) {
            switch (c.type) {
            case valInt:
            case valLogical:
            // Logical values read as int 1 or 0, and an int pair as two ints.
            case valIntPair: EXPECT_EQ(v.i[k], c.numbers[k]); break;
            // A double must match the expected number exactly, so 0.1234567890123 tests the full
            // precision of the read.
            case valDouble: EXPECT_EQ(v.d, c.numbers[k]); break;
            // Float types compare with the expected value rounded to float, so 0.1 in the table is
            // checked as 0.1f.
            default: EXPECT_EQ(v.f[k], static_cast<float>(c.numbers[k])); break;
            }
        }
    }
}

// Three lines that hold no value: one only a comment, one with a single slash, one of binary junk.
// No type may read them and GetValueType must refuse each.
TEST_F(TextFileTest, LineWithoutValueOrWithJunkFitsNoType)
{
    // The junk holds a NUL, so the array length is used rather than the C string.
    static const char kJunk[] = "\x00\xFF\xFE\x01 \x7F\xCD junk";
    // sizeof includes the terminating NUL, hence the minus one; building from the pointer alone
    // would stop at the first byte.
    const QByteArray junk(kJunk, sizeof kJunk - 1);
    // The three lines are joined with LF, so the junk stays one line.
    CTextFile tf(write("// only a comment\n/ 5\n" + junk + "\n"), CTextFile::modeRead);
    ASSERT_EQ(tf.GetLineCount(), 3);
    for (int line = 0; line < 3; ++line) {
        // Every type code from valInt through valIntPair is tried, the string types with a QString
        // target.
        for (int type = valInt; type <= valIntPair; ++type) {
            // 32 bytes, more than any of these types writes (six floats take 24).
            double v[4] = {};
            QString s;
            void* target = (type == valString || type == valRawLine) ? static_cast<void*>(&s)
                                                                      : static_cast<void*>(v);
            EXPECT_FALSE(tf.ReadValue(line, type, target)) << line << " type " << type;
        }
        // On a line that holds no value, GetValueType returns false and sets the type to -1,
        // whatever was there before.
        int type = 0;
        EXPECT_FALSE(tf.GetValueType(line, &type));
        EXPECT_EQ(type, -1);
    }
}

// The type is guessed from the first token alone. A quoted text with a blank is no token, so "'a
// b'" is -1. A space inside parentheses breaks a complex. A number with a point is a float, one
// without is an integer, and "2e3" counts as an integer because it has no point.
TEST_F(TextFileTest, ValueTypeIsTakenFromTheFirstToken)
{
    // "3 2.5" is an integer because only the first token counts, although the line would not read
    // as one number.
    const std::vector<std::pair<const char*, int>> cases = {
        {"'a'   // c", valString}, {"''", valString},     {"'a b'", -1},
        {"(1,2)", valComplex},     {"(1, 2)", -1},        {".t.", valLogical},
        {".f.x", -1},              {".T.", -1},           {"1.5  // c", valFloat},
        {"3 2.5", valInt},         {"abc", -1},           {"2e3", valInt},
    };
    QByteArray file;
    for (const auto& c : cases)
        file.append(c.first).append('\n');
    CTextFile tf(write(file), CTextFile::modeRead);
    for (size_t i = 0; i < cases.size(); ++i) {
        int type = 99;
        EXPECT_EQ(tf.GetValueType(static_cast<int>(i), &type), cases[i].second >= 0) << cases[i].first;
        EXPECT_EQ(type, cases[i].second) << cases[i].first;
    }
    // A line past the last also returns false and sets the type to -1, here from 99.
    int type = 99;
    EXPECT_FALSE(tf.GetValueType(static_cast<int>(cases.size()), &type));
    EXPECT_EQ(type, -1);
}

// GetLine drops the indentation and the CR LF but keeps the comment; GetLineComment drops "//" and
// the blank after it but keeps blanks inside.
TEST_F(TextFileTest, LinesAndComments)
{
    // The first line is indented with blanks and a TAB and ends in CR LF; the second has no blank
    // after "//"; the third has no comment.
    CTextFile tf(write("  \t 1.5   // the  comment\r\n7 //x\n'a'\n"), CTextFile::modeRead);
    QString text = QStringLiteral("old");
    ASSERT_TRUE(tf.GetLine(0, text));
    EXPECT_EQ(text, "1.5   // the  comment");
    ASSERT_TRUE(tf.GetLineComment(0, text));
    EXPECT_EQ(text, "the  comment");
    ASSERT_TRUE(tf.GetLineComment(1, text));
    EXPECT_EQ(text, "x");
    // A line without a comment gives an empty comment and still returns true.
    text = QStringLiteral("old");
    ASSERT_TRUE(tf.GetLineComment(2, text));
    EXPECT_EQ(text, "");
    // Out of range, GetLine returns false and clears the text rather than leaving "old".
    text = QStringLiteral("old");
    EXPECT_FALSE(tf.GetLine(3, text));
    EXPECT_EQ(text, "");
    // A negative line number is refused as well.
    EXPECT_FALSE(tf.GetLineComment(-1, text));
}

// ---------------------------------------------------------------------------------------------
// Writing typed values

TEST_F(TextFileTest, InsertedValuesHaveTheirFormats)
{
    // 123456.789f is written as 123456.789062: the digits of the float's own value, not of the
    // decimal text.
    const float half = 0.5f, big = 123456.789f;
    const float complex[2] = {1.0f, -0.25f};
    const float three[3] = {1, 2, 3};
    const FLOAT4tag rect = {0.5f, -1, 2, 3};
    const float six[6] = {1, 2, 3, 4, 5, 6};
    const int two = 2, one = 1, minus = -3;
    const int pair[2] = {3, -4};
    // 0.1234564 rounds down to 0.123456, and 1e-7 falls below six decimals to 0.000000.
    const double dbl = 0.1234564, tiny = 1e-7;
    // The ü must reach the file as UTF-8, C3 BC, since nothing was read from this new file.
    const QString str = QStringLiteral("a b ü");
    const QString raw = QStringLiteral("  raw text $");
    const QString longer = QStringLiteral("longer than twenty chars");
    // These rows are written in fixed-width columns with three decimals, as the expected bytes
    // show.
    const ORDERANGLEStag row = {-1, 12.3456f, 0};
    const ORDERPAIRANGLEStag row2 = {2, -10, -45.0f, 123.4564f};
    {
        CTextFile tf(path(), CTextFile::modeCreate | CTextFile::modeWrite);
        // A value with a comment is padded to 20 characters, so " // " starts at the 21st column.
        EXPECT_TRUE(tf.AppendValue(valFloat, &half, "x"));
        // An empty comment still writes "// "; only a comment that is left out writes no "//" at
        // all.
        EXPECT_TRUE(tf.AppendValue(valFloat, &half, QString()));
        EXPECT_TRUE(tf.AppendValue(valFloat, &big));
        // The value 2 writes .f.: only 1 writes .t., as the expected bytes show.
        EXPECT_TRUE(tf.AppendValue(valLogical, &two));
        EXPECT_TRUE(tf.AppendValue(valLogical, &one, "TE-calculation"));
        EXPECT_TRUE(tf.AppendValue(valInt, &minus));
        EXPECT_TRUE(tf.AppendValue(valComplex, complex));
        EXPECT_TRUE(tf.AppendValue(valString, &str, QStringLiteral("a comment")));
        EXPECT_TRUE(tf.AppendValue(valFloat3, three));
        EXPECT_TRUE(tf.AppendValue(valFloat4, &rect));
        EXPECT_TRUE(tf.AppendValue(valFloat6, six));
        EXPECT_TRUE(tf.AppendValue(valRawLine, &raw));
        EXPECT_TRUE(tf.AppendValue(valOrderAngles, &row));
        EXPECT_TRUE(tf.AppendValue(valOrderPairAngles, &row2));
        EXPECT_TRUE(tf.AppendValue(valDouble, &dbl));
        EXPECT_TRUE(tf.AppendValue(valDouble, &tiny));
        EXPECT_TRUE(tf.AppendValue(valIntPair, pair, "pair"));
        EXPECT_TRUE(tf.InsertValue(0, valString, &longer, "not cut"));
        EXPECT_TRUE(tf.Save());
    }
    // Written by the destructor: the block above calls no Save.
    EXPECT_EQ(contents(), QByteArray("'longer than twenty chars' // not cut\n"
                                     "0.500000             // x\n"
                                     "0.500000             // \n"
                                     "123456.789062\n"
                                     ".f.\n"
                                     ".t.                  // TE-calculation\n"
                                     "-3\n"
                                     "(1.000000,-0.250000)\n"
                                     "'a b \xC3\xBC'              // a comment\n"
                                     "1.000000 2.000000 3.000000\n"
                                     "0.500000 -1.000000 2.000000 3.000000\n"
                                     "1.000000 2.000000 3.000000 4.000000 5.000000 6.000000\n"
                                     "  raw text $\n"
                                     "      -1   12.346    0.000\n"
                                     "       2      -10  -45.000  123.456\n"
                                     "0.123456\n"
                                     "0.000000\n"
                                     "3 -4                 // pair\n"));
}

// Every call that would write something it could not read back as the same lines, or that names a
// line or type that does not exist, returns false. It shows no message and does not mark the file
// changed.
TEST_F(TextFileTest, WriterRefusesWhatCouldNotBeReadBack)
{
    // Two lines, so line indices 0 and 1 exist and 2 is the first one out of range.
    const QByteArray original("1.5   // c\n'text'\n");
    write(original);
    // NaN and infinities are refused in every type that holds floats or doubles, including a value
    // inside an angles row.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf2[2] = {1, std::numeric_limits<float>::infinity()};
    const double dinf = -std::numeric_limits<double>::infinity();
    // An LF or a lone CR inside a text would split or end the line on reading, so both are
    // refused.
    const QString broken = QStringLiteral("a\nb"), cr = QStringLiteral("a\r");
    const ORDERANGLEStag row = {1, 0, nan};
    const int one = 1;
    {
        // The recorder must stay empty: refusals are silent and only return false.
        support::MessageRecorder rec;
        // No mode given: the file is read and may be edited and written back.
        CTextFile tf(path());
        EXPECT_FALSE(tf.ReplaceValue(0, valFloat, &nan));
        EXPECT_FALSE(tf.AppendValue(valComplex, inf2));
        EXPECT_FALSE(tf.AppendValue(valDouble, &dinf));
        EXPECT_FALSE(tf.AppendValue(valOrderAngles, &row));
        EXPECT_FALSE(tf.ReplaceValue(1, valString, &broken));
        EXPECT_FALSE(tf.AppendValue(valRawLine, &cr));
        EXPECT_FALSE(tf.AppendValue(valInt, &one, "two\nlines"));
        EXPECT_FALSE(tf.AppendValue(valInt, &one, cr));
        EXPECT_FALSE(tf.AppendLine(broken));
        EXPECT_FALSE(tf.ReplaceLine(0, cr));
        // 15 is a type code that does not exist.
        EXPECT_FALSE(tf.AppendValue(15, &one));  // no such type
        // Line numbers out of range.
        EXPECT_FALSE(tf.InsertValue(-1, valInt, &one));
        // With two lines, inserting at index 3 is refused.
        EXPECT_FALSE(tf.InsertValue(3, valInt, &one));
        // Replacing index 2 is refused because it is past the last line.
        EXPECT_FALSE(tf.ReplaceValue(2, valInt, &one));
        EXPECT_FALSE(tf.ReplaceLine(-1, QStringLiteral("x")));
        EXPECT_FALSE(tf.DeleteLine(2));
        int v = 0;
        EXPECT_FALSE(tf.ReadValue(2, valInt, &v));
        // The count is unchanged after every refusal.
        EXPECT_EQ(tf.GetLineCount(), 2);
        EXPECT_TRUE(rec.empty());
    }
    // The destructor writes nothing, since no refused call counted as a change.
    EXPECT_EQ(contents(), original);  // nothing counted as a change
}

// ReplaceValue puts the new value where the old one stood, keeping the blanks and comment that
// followed it.
TEST_F(TextFileTest, ReplaceValueKeepsTheRestOfTheLine)
{
    write("1.5        // wavelength\n"
          "12 // orders\n"
          "'old name'  // file\n"
          "'unclosed\n"
          ".t. // TE\n"
          "1.0 2.0 // pair\n");
    // Each value has the type its line is replaced with.
    const float f = 0.25f;
    const int n = 7, logical = 0;
    const QString name = QStringLiteral("new/path.stk");
    const float two[2] = {9, 9};
    {
        CTextFile tf(path());
        EXPECT_TRUE(tf.ReplaceValue(0, valFloat, &f));
        EXPECT_TRUE(tf.ReplaceValue(1, valInt, &n));
        EXPECT_TRUE(tf.ReplaceValue(2, valString, &name));
        // The line has no closing quote, so the quoted name is put at its start and the rest of
        // the old text stays behind it, as the expected bytes show.
        EXPECT_TRUE(tf.ReplaceValue(3, valString, &name));
        EXPECT_TRUE(tf.ReplaceValue(4, valLogical, &logical));
        // Returns true but leaves the value text as it was.
        EXPECT_TRUE(tf.ReplaceValue(5, valFloat2, two));  // left as it is
    }
    EXPECT_EQ(contents(), QByteArray("0.250000        // wavelength\n"
                                     "7 // orders\n"
                                     "'new/path.stk'  // file\n"
                                     "'new/path.stk'unclosed\n"
                                     ".f. // TE\n"
                                     "1.0 2.0 // pair\n"));
}

// Even a replace that leaves the value text unchanged counts as a change. The file is then written
// back with its indentation removed, from "  1.0 2.0" to "1.0 2.0".
TEST_F(TextFileTest, ReplaceValueOfAnUnchangingTypeStillRewrites)
{
    write("  1.0 2.0\n");
    const float two[2] = {9, 9};
    {
        CTextFile tf(path());
        EXPECT_TRUE(tf.ReplaceValue(0, valFloat2, two));
    }
    EXPECT_EQ(contents(), QByteArray("1.0 2.0\n"));
}

// ---------------------------------------------------------------------------------------------
// Reading and rewriting whole files

TEST_F(TextFileTest, RewriteDropsBlankLinesAndIndentationAndKeepsTheWildcard)
{
    // Blank lines, including one of only blanks and a TAB, do not count. A trailing "$" is taken
    // out of the text and remembered as the wildcard line. The last line has no line end.
    write("  0.5   // a\r\n\r\n\t7\n   \t\n   12 $\r\nlast");
    const float f = 0.25f;
    {
        CTextFile tf(path());
        // Four lines: 0.5, 7, "12 " and "last"; the two blank lines are not counted.
        ASSERT_EQ(tf.GetLineCount(), 4);
        QString text;
        ASSERT_TRUE(tf.GetLine(2, text));
        // Only the "$" is removed; the blank before it stays in the line.
        EXPECT_EQ(text, "12 ");
        ASSERT_TRUE(tf.GetLine(3, text));
        EXPECT_EQ(text, "last");
        int type = -1;
        // Given a pointer, the wildcard's value type is guessed as well: "12 " is valInt.
        EXPECT_EQ(tf.GetWildcardLine(&type), 2);
        EXPECT_EQ(type, valInt);
        EXPECT_TRUE(tf.ReplaceValue(0, valFloat, &f));
    }
    // The rewrite has LF ends, no indentation and no blank lines. The "$" goes back on its line
    // and the last line gets a line end.
    EXPECT_EQ(contents(), QByteArray("0.250000   // a\n7\n12 $\nlast\n"));
}

// Only reading, even with a Save, keeps the file byte for byte: CR LF, indentation and blank lines
// are all kept.
TEST_F(TextFileTest, UntouchedFileIsNotRewritten)
{
    const QByteArray original("  indented\r\n\r\n\tx $\r\n");
    write(original);
    {
        CTextFile tf(path());
        EXPECT_EQ(tf.GetLineCount(), 2);
        EXPECT_EQ(tf.GetWildcardLine(), 1);
        // Save with nothing changed returns true and writes nothing.
        EXPECT_TRUE(tf.Save());
    }
    EXPECT_EQ(contents(), original);
}

// When the wildcard's value fits no type, asking for its type forgets the mark, and the rewrite
// leaves the "$" out.
TEST_F(TextFileTest, UnclassifiableWildcardValueIsForgotten)
{
    write("1\n'a b' $\n");
    {
        CTextFile tf(path());
        // Without a type pointer the line is not checked, so the mark is still reported.
        EXPECT_EQ(tf.GetWildcardLine(), 1);  // without a type pointer nothing is checked
        int type = 5;
        // "'a b' " fits no type, as a quoted text with a blank gives -1, so the call returns -1
        // and sets the type to -1.
        EXPECT_EQ(tf.GetWildcardLine(&type), -1);
        EXPECT_EQ(type, -1);
        // From now on the mark is gone, also without a pointer.
        EXPECT_EQ(tf.GetWildcardLine(), -1);
        // An append is a change, so the file is rewritten, now without the "$".
        EXPECT_TRUE(tf.AppendLine(QStringLiteral("2")));
    }
    EXPECT_EQ(contents(), QByteArray("1\n'a b' \n2\n"));
}

// The wildcard mark is a line number: a line inserted in one object and deleted in another
// brings the mark back to its line (the Lalanne factor line of a run relies on this).
TEST_F(TextFileTest, WildcardMarkStaysWithItsLineNumber)
{
    write("'2D_Stack_n'\nx\n0.5 $\n");
    const float factor = 1.5f;
    {
        CTextFile tf(path());
        EXPECT_TRUE(tf.InsertValue(1, valFloat, &factor, "Lalanne Factor"));
        EXPECT_EQ(tf.GetWildcardLine(), 2);
    }
    // The "$" is written directly after "x", and "0.5 " keeps the blank that stood before its old
    // mark.
    EXPECT_EQ(contents(), QByteArray("'2D_Stack_n'\n1.500000             // Lalanne Factor\nx$\n0.5 \n"));
    {
        CTextFile tf(path());
        EXPECT_EQ(tf.GetWildcardLine(), 2);
        EXPECT_TRUE(tf.DeleteLine(1));
    }
    EXPECT_EQ(contents(), QByteArray("'2D_Stack_n'\nx\n0.5 $\n"));
}

// Lines appended after the read lines can be read, commented, replaced, inserted around and
// deleted like the read ones, and the wildcard mark keeps its number across them.
TEST_F(TextFileTest, AppendedLinesAreReadChangedAndMovedAsReadOnesAre)
{
    // Lines added behind the lines read are held apart until something touches them.
    write("'head'\n2 $\n");
    const int three = 3, seven = 7, nine = 9, one = 1;
    const float half = 0.5f;
    {
        CTextFile tf(path());
        EXPECT_TRUE(tf.AppendValue(valInt, &three, "c"));
        EXPECT_TRUE(tf.AppendValue(valFloat, &half, {"'", QStringLiteral("mat \u00FC"), "'   *", "Cauchy", "*"}));
        // A piece holding a line break refuses the whole value, and the count stays at 4.
        EXPECT_FALSE(tf.AppendValue(valInt, &one, {"two", "\nlines"}));
        EXPECT_EQ(tf.GetLineCount(), 4);
        int v = 0;
        EXPECT_TRUE(tf.ReadValue(2, valInt, &v));
        EXPECT_EQ(v, 3);
        QString comment;
        EXPECT_TRUE(tf.GetLineComment(3, comment));
        EXPECT_EQ(comment, QStringLiteral("'mat \u00FC'   *Cauchy*"));
        EXPECT_TRUE(tf.AppendLine(QStringLiteral("last")));
        EXPECT_TRUE(tf.ReplaceValue(2, valInt, &seven));
        EXPECT_TRUE(tf.InsertValue(4, valInt, &nine));
        EXPECT_TRUE(tf.DeleteLine(1));  // the wildcard mark stays at its number
        EXPECT_EQ(tf.GetLineCount(), 5);
    }
    // The "$" of "2 $" is gone with its line, and 9 stands before "last" because it was inserted
    // at 4.
    EXPECT_EQ(contents(), QByteArray("'head'\n"
                                     "7                    // c$\n"
                                     "0.500000             // 'mat \xC3\xBC'   *Cauchy*\n"
                                     "9\n"
                                     "last\n"));
    // The mark moved onto a line added after the deletion.
    write("a\nb $\n");
    {
        CTextFile tf(path());
        // After this delete only "b " remains and the mark, 1, has no line.
        EXPECT_TRUE(tf.DeleteLine(0));
        EXPECT_TRUE(tf.AppendValue(valInt, &nine));
    }
    EXPECT_EQ(contents(), QByteArray("b \n9$\n"));
}

// Bytes appended after an End() mark can be taken back with AppendedSince and appended again as
// lines with AppendLines, until an appended line is read.
TEST_F(TextFileTest, LinesAppendedOnceAreAppendedAgainAsTheirBytes)
{
    const int one = 1, two = 2;
    const float half = 0.5f;
    {
        // modeCreate alone: a new, empty file that is written at destruction.
        CTextFile tf(path(), CTextFile::modeCreate);
        EXPECT_TRUE(tf.AppendValue(valInt, &one, "head"));
        // The mark stands after the first line, so the block holds only the two lines that follow.
        const CTextFile::EndMark end = tf.End();
        EXPECT_TRUE(tf.AppendValue(valInt, &two, {"'", QStringLiteral("\u00FC"), "'"}));
        EXPECT_TRUE(tf.AppendValue(valFloat, &half));
        // Exactly the bytes that will go to the file: the padded value, the comment in UTF-8 and a
        // LF for each line.
        const QByteArray block = tf.AppendedSince(end);
        EXPECT_EQ(block, QByteArray("2                    // '\xC3\xBC'\n0.500000\n"));
        // The block adds two lines, making five.
        EXPECT_TRUE(tf.AppendLines(block));
        EXPECT_EQ(tf.GetLineCount(), 5);
        // Only whole lines, and none that could split into more lines than counted.
        for (const QByteArray& bad : {QByteArray(), QByteArray("7"), QByteArray("7\r\n")})
            EXPECT_FALSE(tf.AppendLines(bad)) << bad.constData();
        EXPECT_EQ(tf.GetLineCount(), 5);
        // Once a line appended was read, the appended lines are lines like any other: the
        // bytes since an earlier mark are no longer at hand.
        const CTextFile::EndMark later = tf.End();
        int v = 0;
        // Reading an appended line makes the appended lines ordinary lines.
        EXPECT_TRUE(tf.ReadValue(3, valInt, &v));
        EXPECT_EQ(v, 2);
        EXPECT_TRUE(tf.AppendValue(valInt, &one));
        // Neither the later mark nor the first gives bytes any more, so a caller cannot append
        // stale bytes again.
        EXPECT_TRUE(tf.AppendedSince(later).isEmpty());
        EXPECT_TRUE(tf.AppendedSince(end).isEmpty());
    }
    // The block appears twice and the last 1 once.
    EXPECT_EQ(contents(), QByteArray("1                    // head\n"
                                     "2                    // '\xC3\xBC'\n0.500000\n"
                                     "2                    // '\xC3\xBC'\n0.500000\n"
                                     "1\n"));
}

// A line with at least nine 0xCD bytes among its first ten characters ends the file. That line and
// all after it are not lines, and a rewrite drops them.
TEST_F(TextFileTest, MarkerLineEndsTheFile)
{
    // Nine 0xCD bytes: the least number that ends the file.
    const QByteArray cd9(9, '\xCD');
    struct Case {
        QByteArray marker;
        int lines;
    };
    // Indentation counts among the ten characters, so one blank still ends the file and two push a
    // byte past the tenth. Eight bytes are not enough.
    const std::vector<Case> cases = {
        {"x" + cd9 + "tail", 1},  // characters 2 to 10
        {cd9, 1},                 // exactly nine
        {" " + cd9, 1},           // indentation counts among the first characters
        {"  " + cd9, 3},
        {QByteArray(8, '\xCD'), 3},
        {"xy" + cd9, 3},          // only eight of them among the first ten
    };
    for (const Case& c : cases) {
        // The marker is followed by a CR LF and one more line, "b", which must vanish with it.
        write("a\n" + c.marker + "\r\nb\n");
        {
            CTextFile tf(path());
            EXPECT_EQ(tf.GetLineCount(), c.lines) << c.marker.toHex().constData();
            // Only when the marker ended the file is the file changed, so only then is the result
            // checked.
            if (c.lines == 1) {
                EXPECT_TRUE(tf.AppendLine(QStringLiteral("new")));
            }
        }
        if (c.lines == 1) {
            // The rewrite keeps "a", adds "new", and leaves out the marker and "b".
            EXPECT_EQ(contents(), QByteArray("a\nnew\n"));
        }
    }
}

// A file written on Windows reads as the same values as one written here: CR LF line ends, a
// last line without one, a byte-order mark at the start and a Ctrl-Z at the end (or before
// lines that follow it, which the solvers' text streams never see either).
TEST_F(TextFileTest, WindowsAdditionsReadAsTheSameValues)
{
    // The UTF-8 byte-order mark.
    const QByteArray bom = "\xEF\xBB\xBF";
    // 20000 lines after the Ctrl-Z as well as before it, so the Ctrl-Z stands deep in the file.
    QByteArray big;
    for (int i = 0; i < 20000; ++i)
        big += "1.000000\n";
    struct Case {
        QByteArray bytes;
        int lines;
    };
    // The Ctrl-Z may stand on its own line, at the end of the last line, or before more lines;
    // lines after it never count.
    const std::vector<Case> cases = {
        {"7\n2.500000\n'a b'\n", 3},
        {"7\r\n2.500000\r\n'a b'", 3},
        {bom + "7\n2.500000\n'a b'\n", 3},
        {bom + "  7\r\n2.500000\r\n'a b'\r\n\x1A", 3},
        {"7\n2.500000\n'a b'\n\x1A", 3},
        {"7\n2.500000\n'a b'\x1A", 3},
        {"7\n2.500000\n'a b'\n\x1A\n9\n", 3},
        {"7\n2.500000\n'a b'\n" + big + "\x1A" + big, 3 + 20000},
    };
    for (const Case& c : cases) {
        // Only the first 40 bytes, in hex, label a failure, so the big case stays short.
        const std::string label = c.bytes.left(40).toHex().toStdString();
        write(c.bytes);
        CTextFile tf(path(), CTextFile::modeRead);
        ASSERT_EQ(tf.GetLineCount(), c.lines) << label;
        int i = 0;
        float f = 0;
        QString s;
        // The first line reads as 7 even behind a byte-order mark and indentation.
        EXPECT_TRUE(tf.ReadValue(0, valInt, &i)) << label;
        EXPECT_EQ(i, 7) << label;
        EXPECT_TRUE(tf.ReadValue(1, valFloat, &f)) << label;
        EXPECT_EQ(f, 2.5f) << label;
        EXPECT_TRUE(tf.ReadValue(2, valString, &s)) << label;
        EXPECT_EQ(s, QStringLiteral("a b")) << label;
        int type = -1;
        // The type is guessed through the byte-order mark as well.
        EXPECT_TRUE(tf.GetValueType(0, &type)) << label;
        EXPECT_EQ(type, valInt) << label;
    }
}

// A rewrite keeps the byte-order mark where it stood, and the Ctrl-Z with whatever followed
// it (never read as lines, so never lost) after the lines, appended ones included.
TEST_F(TextFileTest, RewriteOfAWindowsFileKeepsItsByteOrderMark)
{
    const QByteArray bom = "\xEF\xBB\xBF";
    // A byte-order mark, CR LF ends, a wildcard and a final Ctrl-Z.
    write(bom + "7 // n\r\n'x'$\r\n\x1A");
    {
        CTextFile tf(path());
        const int eight = 8;
        EXPECT_TRUE(tf.ReplaceValue(0, valInt, &eight));
        EXPECT_EQ(tf.GetWildcardLine(), 1);
    }
    // After a change, the mark stays at the start, the ends become LF, the "$" is kept and the
    // Ctrl-Z stays last.
    EXPECT_EQ(contents(), bom + "8 // n\n'x'$\n\x1A");
    // Text after the Ctrl-Z is no line but must survive the rewrite.
    write("7\n\x1A\nold text\n");
    {
        CTextFile tf(path());
        EXPECT_EQ(tf.GetLineCount(), 1);
        // The new line goes after the read lines and before the Ctrl-Z and all that follows it.
        EXPECT_TRUE(tf.AppendLine(QStringLiteral("new")));
    }
    EXPECT_EQ(contents(), QByteArray("7\nnew\n\x1A\nold text\n"));
    // A file of only a byte-order mark has no lines, and the rewrite puts the new line behind the
    // mark.
    write(bom);
    {
        CTextFile tf(path());
        EXPECT_EQ(tf.GetLineCount(), 0);
        EXPECT_TRUE(tf.AppendLine(QStringLiteral("new")));
    }
    EXPECT_EQ(contents(), bom + "new\n");
}

// A file opened in create mode starts with no lines but replaces the old file only when it is
// written, by Save or the destructor.
TEST_F(TextFileTest, CreateModeReplacesTheFileOnlyWhenWritten)
{
    write("old contents\n");
    const int n = 3;
    {
        // typeText is taken with the other flags and gives the same result here.
        CTextFile tf(path(), CTextFile::modeCreate | CTextFile::modeWrite | CTextFile::typeText);
        EXPECT_EQ(tf.GetLineCount(), 0);
        // The old contents stay until the write.
        EXPECT_EQ(contents(), QByteArray("old contents\n"));  // not emptied before the write
        EXPECT_TRUE(tf.AppendValue(valInt, &n, "count"));
    }
    EXPECT_EQ(contents(), QByteArray("3                    // count\n"));
    {
        CTextFile tf(path(), CTextFile::modeCreate | CTextFile::modeWrite);
    }
    // Created and destroyed with no line, the file is written empty.
    EXPECT_EQ(contents(), QByteArray());  // a created file without lines is empty
    {
        CTextFile tf(path(QStringLiteral("new.txt")), CTextFile::modeCreate | CTextFile::modeWrite);
        EXPECT_TRUE(tf.AppendLine(QStringLiteral("'1D_Stack'")));
        // Save writes at once, so the bytes are on disk before the object goes.
        EXPECT_TRUE(tf.Save());
        EXPECT_EQ(contents(QStringLiteral("new.txt")), QByteArray("'1D_Stack'\n"));
    }
}

// A large file made anew goes to the disk in pieces as it is formatted: the same bytes as a file
// held whole, the old file untouched until the save, and nothing left where the save fails or
// the writer gives up.
TEST_F(TextFileTest, AFileWrittenAsItGrowsIsTheSameFileAndReplacesTheOldOnlyWhenSaved)
{
    // The old file must survive until the save, and after a discard or failure.
    const QByteArray old("'old'\n");
    write(old);
    // About 4.5 MB, more than three write pieces, as the ASSERT below checks.
    constexpr int kLines = 150000;  // some 4.5 MB: several pieces
    const auto fill = [](CTextFile& tf) {
        bool ok = true;
        for (int i = 0; i < kLines && ok; ++i) {
            const double v = i * 0.001;
            ok = i % 3 ? tf.AppendValue(valDouble, &v, "thickness")
                       : tf.AppendLines("'1D_Stack_Sequence'\n");
        }
        return ok;
    };
    {
        // Held whole and written at destruction: the reference bytes.
        CTextFile whole(path("whole.txt"), CTextFile::modeCreate | CTextFile::modeWrite);
        ASSERT_TRUE(fill(whole));
    }
    const QByteArray expected = contents("whole.txt");
    // More than three pieces, so writing as it grows really goes out in several parts.
    ASSERT_GT(expected.size(), 3 * CTextFile::kWritePiece);
    {
        CTextFile tf(path(), CTextFile::modeCreate | CTextFile::modeWrite);
        // Must be called before the appends for the lines to go out as they are formatted.
        tf.WriteAsItGrows();
        ASSERT_TRUE(fill(tf));
        // During the fill the old file is unchanged.
        EXPECT_EQ(contents(), old);
        // The folder holds only the two known files, hidden files included, so the pieces written
        // so far are not in a file beside them.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList({"f.txt", "whole.txt"}));
        // Lines that went out are not at hand; the count and appending go on.
        EXPECT_EQ(tf.GetLineCount(), kLines);
        QString line;
        // Lines already written out can no longer be read, inserted before or replaced.
        EXPECT_FALSE(tf.GetLine(0, line));
        const int one = 1;
        EXPECT_FALSE(tf.InsertValue(0, valInt, &one));
        EXPECT_FALSE(tf.ReplaceValue(kLines - 1, valInt, &one));
        // Appending after a mark still gives back the bytes of the lines not yet written out.
        const CTextFile::EndMark mark = tf.End();
        EXPECT_TRUE(tf.AppendValue(valInt, &one, "count"));
        EXPECT_EQ(tf.AppendedSince(mark), "1                    // count\n");
        EXPECT_TRUE(tf.Save());
    }
    // The same bytes as the file held whole, plus the last line.
    EXPECT_EQ(contents(), expected + "1                    // count\n");

    // The recorder stays for the discard and the failed save that follow.
    support::MessageRecorder rec;
    write(old);
    {
        // A writer that gives up keeps the old file, and leaves nothing beside it.
        CTextFile tf(path(), CTextFile::modeCreate | CTextFile::modeWrite);
        tf.WriteAsItGrows();
        ASSERT_TRUE(fill(tf));
        // Discard gives up the write, so the old file stays as it was.
        tf.Discard();
    }
    EXPECT_EQ(contents(), old);
    // A file that cannot be made says why at the save, once.
    const QString noDir = path(QStringLiteral("no/such/dir.txt"));
    {
        CTextFile tf(noDir, CTextFile::modeCreate | CTextFile::modeWrite);
        tf.WriteAsItGrows();
        ASSERT_TRUE(fill(tf));
        // The missing folder shows only at the save, which returns false.
        EXPECT_FALSE(tf.Save());
    }
    // Only one message, though the destructor follows a failed save.
    EXPECT_EQ(rec.texts(), QStringList({WriteError(noDir, "The folder does not exist.")}));
    // AllEntries: not even a folder "no" was made.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"f.txt", "whole.txt"}));
}

// ---------------------------------------------------------------------------------------------
// Failures

TEST_F(TextFileTest, OpenFailuresAreReportedAndNothingIsWritten)
{
    // Three failures, each with exactly one message: a missing file, a folder in place of a file,
    // and a new file in a folder that does not exist.
    support::MessageRecorder rec;
    const QString missing = path(QStringLiteral("missing.txt"));
    {
        // A missing file opens with no lines and takes an append, but the save fails and no file
        // is made.
        CTextFile tf(missing);
        EXPECT_EQ(tf.GetLineCount(), 0);
        EXPECT_TRUE(tf.AppendLine(QStringLiteral("x")));
        EXPECT_FALSE(tf.Save());
    }
    EXPECT_FALSE(QFile::exists(missing));
    // A folder opened as a file gives "Read Error" with its path.
    const QString folder = m_dir.path();
    { CTextFile tf(folder); }
    // A new file in a folder that is not there: the write says why, and nothing is made.
    const QString noDir = path(QStringLiteral("no/such/dir.txt"));
    {
        CTextFile tf(noDir, CTextFile::modeCreate | CTextFile::modeWrite);
        EXPECT_TRUE(tf.AppendLine(QStringLiteral("x")));
        EXPECT_FALSE(tf.Save());
    }
    // Exactly three messages: the second save and the destructors add none.
    ASSERT_EQ(rec.messages().size(), 3u);
    EXPECT_EQ(rec.texts(), QStringList({"File not found: " + missing, "Read Error " + folder,
                                        WriteError(noDir, "The folder does not exist.")}));
    // Each message has the caption "Error" and the error flags.
    for (const auto& m : rec.messages()) {
        EXPECT_EQ(m.caption, "Error");
        EXPECT_EQ(m.flags, kErrorFlags);
    }
}

TEST_F(TextFileTest, FailedWriteIsReportedOnceAndReturnsFalse)
{
    // The folder is made and the file written into it before the CTextFile reads it.
    QDir(m_dir.path()).mkdir(QStringLiteral("sub"));
    const QString file = path(QStringLiteral("sub/f.txt"));
    write("1\n", QStringLiteral("sub/f.txt"));
    support::MessageRecorder rec;
    {
        CTextFile tf(file);
        ASSERT_EQ(tf.GetLineCount(), 1);
        // The folder goes after the read, so only the write can fail.
        ASSERT_TRUE(QDir(path(QStringLiteral("sub"))).removeRecursively());
        EXPECT_TRUE(tf.AppendLine(QStringLiteral("2")));
        EXPECT_FALSE(tf.Save());
    }
    // One message, though both Save and the destructor could have written.
    EXPECT_EQ(rec.texts(), QStringList({WriteError(file, "The folder does not exist.")}));

    // A file opened for reading only cannot take a change.
    rec.clear();
    write("1\n");
    {
        CTextFile tf(path(), CTextFile::modeRead);
        // Nothing changed, so the read-only file saves without writing.
        EXPECT_TRUE(tf.Save());  // nothing to write
        // The change itself is accepted; only its save fails.
        EXPECT_TRUE(tf.DeleteLine(0));
        EXPECT_FALSE(tf.Save());
    }
    // The reason names the mode, and the file keeps its one line, also after the destructor.
    EXPECT_EQ(rec.texts(), QStringList({WriteError(path(), "It was opened for reading only.")}));
    EXPECT_EQ(contents(), QByteArray("1\n"));
}

// The line limit is kMaxLines: a file of exactly that many lines reads and writes, and one more
// line makes the rewrite refuse with a message. The file is then kept unchanged.
TEST_F(TextFileTest, LineLimitIsMoreThan655360Lines)
{
    QByteArray exact;
    // Two bytes per line plus room for the blank lines appended below.
    exact.reserve(CTextFile::kMaxLines * 2 + 16);
    for (int i = 0; i < CTextFile::kMaxLines; ++i)
        exact.append("7\n");
    support::MessageRecorder rec;
    // The blank line and the line of blanks after the last value are not counted, so the count is
    // exactly the limit.
    write(exact + "\n  \n");  // trailing blank lines are not lines
    {
        CTextFile tf(path());
        EXPECT_EQ(tf.GetLineCount(), CTextFile::kMaxLines);
        EXPECT_TRUE(tf.ReplaceLine(CTextFile::kMaxLines - 1, QStringLiteral("8")));
        EXPECT_TRUE(tf.Save());
    }
    EXPECT_TRUE(rec.empty());
    QByteArray expected = exact;
    // The byte before the final LF is the last line's digit, 7 made 8. The blank lines are gone
    // from the rewrite, so the expected bytes end like exact.
    expected[expected.size() - 2] = '8';
    EXPECT_EQ(contents(), expected);

    // One line over the limit.
    const QByteArray tooMany = exact + "9\n";
    write(tooMany);
    {
        CTextFile tf(path());
        // Only kMaxLines lines are read, so the count hides the line over the limit.
        EXPECT_EQ(tf.GetLineCount(), CTextFile::kMaxLines);
        EXPECT_TRUE(tf.DeleteLine(0));
        // The save refuses the whole file instead of writing it without its last line.
        EXPECT_FALSE(tf.Save());
    }
    EXPECT_EQ(rec.texts(), QStringList({"File contains more than 655360 lines:\n" + path()}));
    // The file keeps all its lines, the one over the limit too.
    EXPECT_EQ(contents(), tooMany);
}

// A save cut short by the disk is reported with its reason, and the old file and its folder stay
// as they were.
TEST_F(TextFileTest, AWriteThatFailsPartWayIsReportedAndLeavesTheFile)
{
    // 43 bytes, within the limit of 200 set below.
    const QByteArray old("'1D_Stack'\n1.000000             // period\n");
    write(old);
    // The new text fits the write buffer: the disk's refusal shows only at the flush.
    const int code = support::RunWithFileSizeLimit(200, [&] {
        support::MessageRecorder rec;
        CTextFile tf(path());
        // 100 lines of 33 bytes is some 3300 bytes, well over the limit.
        for (int i = 0; i < 100; ++i)
            tf.AppendLine(QStringLiteral("0.500000             // thickness"));
        if (tf.Save())
            return 10;
        return rec.texts() == QStringList({WriteError(path(), "The file is larger than this "
                                                              "disk or process may write.")})
                   ? 0
                   : 11;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(contents(), old);
    // Only f.txt is left, hidden files included.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"f.txt"}));

    // The same on a full disk, where even a short text does not fit; a new file that could
    // not be written is not left behind, not even empty.
    const QString mount = path(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(mount));
    const QString file = mount + QStringLiteral("/f.txt");
    const QString fresh = mount + QStringLiteral("/new.tst");
    std::string whyNot;
    // The lambda returns 20, 21 or 22 for the three ways it can fail; kCannotMount comes back when
    // the mount is not allowed.
    const int full = support::RunOnFullTmpfs(mount, 64 * 1024, [&] {
        // The file is written before the disk is filled, so there is an old file to keep.
        support::WriteFile(file, old);
        support::FillFileSystem(mount);
        support::MessageRecorder rec;
        {
            // Opened with no mode, one line appended, written back by the destructor.
            CTextFile tf(file);
            tf.AppendLine(QStringLiteral("2"));
        }  // the destructor writes
        {
            // A new file that cannot be written must not be left behind, not even empty.
            CTextFile tf(fresh, CTextFile::modeCreate | CTextFile::modeWrite);
            tf.AppendLine(QStringLiteral("'1D_Stack'"));
        }
        // One message for each file, in the order they were written.
        if (rec.texts() != QStringList({WriteError(file, "No space left on the disk."),
                                        WriteError(fresh, "No space left on the disk.")}))
            return 20;
        if (QFile::exists(fresh))
            return 22;
        return support::ReadFile(file) == old ? 0 : 21;
    }, &whyNot);
    // Without a mount the test is skipped, with the reason the helper gave.
    if (full == support::kCannotMount)
        GTEST_SKIP() << "a full disk needs a tmpfs mount, not allowed here: " << whyNot;
    EXPECT_EQ(full, 0);
}

TEST_F(TextFileTest, AReadOnlyDiskReadsAndAWriteThereSaysWhy)
{
    // Read and edit is the usual mode: it must not need write access until it writes.
    const QString mount = path(QStringLiteral("disk"));
    // The folder to mount on must exist first.
    ASSERT_TRUE(QDir().mkpath(mount));
    const QString file = mount + QStringLiteral("/g.tst");
    std::string whyNot;
    // Same helper as the full disk; here the mount is made read-only after the file is written.
    const int code = support::RunOnFullTmpfs(mount, 64 * 1024, [&] {
        support::WriteFile(file, "'1D_Stack'\n0.500000\n");
        // A failed remount also returns kCannotMount, so the skip below covers it.
        if (!support::RemountReadOnly(mount))
            return support::kCannotMount;
        support::MessageRecorder rec;
        {
            // Opened with no mode on a read-only disk, the file reads its two lines with no
            // message.
            CTextFile tf(file);
            if (tf.GetLineCount() != 2 || !rec.empty())
                return 10;
        }
        {
            // The save must fail on the read-only disk.
            CTextFile tf(file);
            tf.AppendLine(QStringLiteral("2"));
            if (tf.Save())
                return 11;
        }
        {
            // A new file in create mode is written by the destructor, which fails with the same
            // reason.
            CTextFile tf(mount + QStringLiteral("/new.tst"), CTextFile::modeCreate);
            tf.AppendLine(QStringLiteral("2"));
        }
        // Only the two write failures are reported, each naming its file.
        if (rec.texts() != QStringList({WriteError(file, "The file system is read-only."),
                                        WriteError(mount + "/new.tst",
                                                   "The file system is read-only.")}))
            return 12;
        // The old file is unchanged.
        return support::ReadFile(file) == "'1D_Stack'\n0.500000\n" ? 0 : 13;
    }, &whyNot);
    if (code == support::kCannotMount)
        GTEST_SKIP() << "a read-only disk needs a tmpfs mount, not allowed here: " << whyNot;
    EXPECT_EQ(code, 0);
}

// A line one character longer than kMaxLineLength stops the reading with a message naming its
// line. Such a file is never written back, even after a change.
TEST_F(TextFileTest, AnOverlongLineIsAnErrorNamingFileAndLine)
{
    // The line number counts the file's own lines, blank ones too.
    const QByteArray longLine(CTextFile::kMaxLineLength + 1, 'x');
    // The overlong line is tried once with a line after it and once as the last bytes of the file,
    // without a line end.
    for (const QByteArray& tail : {QByteArray("\n2\n"), QByteArray()}) {
        const QByteArray bytes = "1\n\n" + longLine + tail;
        write(bytes);
        support::MessageRecorder rec;
        {
            CTextFile tf(path());
            // Only "1" was read before the long line.
            EXPECT_EQ(tf.GetLineCount(), 1);
            // The append is accepted, but the destructor must not write it.
            EXPECT_TRUE(tf.AppendLine(QStringLiteral("3")));
        }
        EXPECT_EQ(rec.texts(),
                  QStringList({"Line 3 is longer than 1048576 characters:\n" + path()}));
        EXPECT_EQ(contents(), bytes) << "nothing is written back";
    }
    // A line of exactly the limit is read, in one piece, across the reader's chunks.
    write("1\n" + QByteArray(CTextFile::kMaxLineLength, 'y') + "\r\n2\n");
    support::MessageRecorder rec;
    CTextFile tf(path(), CTextFile::modeRead);
    EXPECT_TRUE(rec.empty());
    ASSERT_EQ(tf.GetLineCount(), 3);
    QString text;
    tf.GetLine(1, text);
    EXPECT_EQ(text.size(), CTextFile::kMaxLineLength);
}

// A FIFO and /dev/zero are refused in every mode, with one message each and no line read, as the
// test name says without waiting.
TEST_F(TextFileTest, APipeOrDeviceIsRefusedWithoutWaiting)
{
    const QString fifo = path(QStringLiteral("talven.ctr"));
    // A FIFO in the temporary folder, with mode 0600.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    support::MessageRecorder rec;
    for (const QString& file : {fifo, QStringLiteral("/dev/zero")}) {
        // Reading, read-write, and creating to write.
        for (unsigned flags : {unsigned(CTextFile::modeRead), unsigned(CTextFile::modeReadWrite),
                               unsigned(CTextFile::modeCreate | CTextFile::modeWrite)}) {
            rec.clear();
            CTextFile tf(file, flags);
            EXPECT_EQ(tf.GetLineCount(), 0);
            EXPECT_FALSE(tf.Save());
            // A new file is refused when it is written.
            const QString expected =
                (flags & CTextFile::modeCreate)
                    ? WriteError(file, "A folder, pipe or device stands where the file should be.")
                    : "Read Error " + file;
            EXPECT_EQ(rec.texts(), QStringList({expected})) << flags;
        }
    }
    const int one = 1;
    // Appending a value to the FIFO is refused as well.
    EXPECT_FALSE(CTextFile::AppendValueToFile(fifo, valInt, &one));
}

// AppendValueToFile adds one formatted line at the end of the file without rewriting what is
// there.
TEST_F(TextFileTest, AppendValueToFileAddsOneLineWithoutRewriting)
{
    // Indentation and blank lines stay; a last line without its end is not joined.
    write("  0\n\n'Results'");
    const float v = 0.5f;
    // The old last line had no line end, so one is added first and "'Results'" is not joined with
    // the new value.
    EXPECT_TRUE(CTextFile::AppendValueToFile(path(), valFloat, &v));
    EXPECT_TRUE(CTextFile::AppendValueToFile(path(), valFloat, &v, "x"));
    // The indentation and the blank line are still in the file.
    EXPECT_EQ(contents(), QByteArray("  0\n\n'Results'\n0.500000\n0.500000             // x\n"));
    support::MessageRecorder rec;
    // A missing folder gives false and one message naming the path.
    EXPECT_FALSE(CTextFile::AppendValueToFile(path(QStringLiteral("no/dir.tpr")), valFloat, &v));
    EXPECT_EQ(rec.texts(), QStringList({WriteError(path(QStringLiteral("no/dir.tpr")),
                                                   "The folder does not exist.")}));
}

// Reads of floats and doubles must give exactly the bits of a correctly rounded conversion, here
// std::from_chars, over fixed texts and 20000 random ones.
TEST_F(TextFileTest, NumbersReadToTheCorrectlyRoundedValue)
{
    // Values of every magnitude as "%f" and with other decimals, the way files hold them;
    // each must read to the very float and double of a correctly rounded conversion.
    std::vector<std::string> texts = {"0.000000", "-0.000000", "1.", ".5", "-.5", "16777216.0",
                                      "16777217.000000", "0.1234567890", "9999999.999999",
                                      "1.5e3", "12.345678901234", "0.00000000001",
                                      "123456789012345678.5"};
    // A fixed start value, so the same texts are made on every run.
    std::uint64_t state = 12345;
    for (int i = 0; i < 20000; ++i) {
        // A 64-bit linear congruential step; only the upper bits are used below.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top four bits give 0 to 15, so magnitudes run from 1e-6 to 1e9.
        const double magnitude = std::pow(10.0, double(state >> 60) - 6.0);
        // Twenty bits give a fraction in [0, 1), moved to [-0.5, 0.5) and scaled.
        const double v = (double((state >> 11) & 0xFFFFF) / 1048576.0 - 0.5) * magnitude;
        char buf[64];
        // Two texts of three are "%f"; every third, from the first, has three decimals.
        std::snprintf(buf, sizeof buf, (i % 3) ? "%f" : "%.3f", v);
        texts.push_back(buf);
    }
    // Each text is one line, read back under the same index.
    QByteArray bytes;
    for (const std::string& t : texts)
        bytes += QByteArray::fromStdString(t) + "\n";
    write(bytes);
    const CTextFile tf(path(), CTextFile::modeRead);
    ASSERT_EQ(tf.GetLineCount(), int(texts.size()));
    for (int i = 0; i < tf.GetLineCount(); ++i) {
        const std::string& t = texts[size_t(i)];
        float f = -1;
        double d = -1;
        ASSERT_TRUE(tf.ReadValue(i, valFloat, &f)) << t;
        ASSERT_TRUE(tf.ReadValue(i, valDouble, &d)) << t;
        float wantF = 0;
        double wantD = 0;
        // from_chars rounds correctly and ignores the locale, so it gives the expected bits.
        std::from_chars(t.data(), t.data() + t.size(), wantF);
        std::from_chars(t.data(), t.data() + t.size(), wantD);
        // memcmp compares bits, so "-0.000000" must read as negative zero, which an equality test
        // would accept as 0.
        EXPECT_EQ(std::memcmp(&f, &wantF, sizeof f), 0) << t << " read as " << f;
        EXPECT_EQ(std::memcmp(&d, &wantD, sizeof d), 0) << t << " read as " << d;
    }
}

// ---------------------------------------------------------------------------------------------
// Numbers do not follow the user's locale.

// Floats and doubles with six decimals take a short way; every digit must be the one the
// general conversion of the exact value gives, halves rounded to even.
TEST_F(TextFileTest, SixDecimalsAreThoseOfTheExactValue)
{
    // to_chars with six fixed decimals rounds the exact binary value, halves to even. The 400-byte
    // buffer holds even 1e20 and the largest float.
    const auto general = [](double v) {
        char buf[400];
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
        return std::string(buf, r.ptr);
    };
    // 0.0078125 is exactly 2^-7, a true half in the seventh decimal, so it must write 0.007812.
    // 0.0234375, three times 2^-7, must round up to 0.023438. 1e-45f is a subnormal.
    std::vector<float> floats = {0.0f, -0.0f, 1e-9f, -1e-9f, 0.0078125f, 0.0234375f, -0.0078125f,
                                 0.5f, 1.0f / 3.0f, 123456.789f, 999999.9999f, 1e9f, 1e15f,
                                 3.4e38f, -3.4e38f, 1e-45f, 16777216.0f};
    // 0.0000015 and 0.0000025 are not exact in binary, so their true values decide the last digit.
    std::vector<double> doubles = {0.0, -0.0, 5e-7, 4.9999999999e-7, 0.0000015, 0.0000025,
                                   1.0 / 3.0, 999.9999995, 999999999.4999999, 1e9, 1e20,
                                   -1e-12, 0.1234565, 0.1234575};
    // A fixed seed, so the same numbers are made on every run.
    std::mt19937 random(7);
    for (int i = 0; i < 100000; ++i) {
        // Random bits taken as a float cover every exponent; NaN and infinity are skipped because
        // the writer refuses them.
        std::uint32_t bits = random();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (std::isfinite(f))
            floats.push_back(f);
        // Values as files hold them: a few decimals, from tiny to large.
        const double scale = std::pow(10.0, int(random() % 16) - 8);
        doubles.push_back(scale * (double(random()) / 4294967296.0 - 0.5));
        // Multiples of 5e-7 below 1, many of them near a half of the sixth decimal.
        doubles.push_back(double(random() % 2000000) / 2e6 + 0.0000005);  // halves of the last digit
    }
    // Create mode; Discard at the end keeps anything from being written.
    CTextFile tf(path(), CTextFile::modeCreate);
    for (const float f : floats)
        ASSERT_TRUE(tf.AppendValue(valFloat, &f));
    for (const double d : doubles)
        ASSERT_TRUE(tf.AppendValue(valDouble, &d));
    int line = 0;
    QString text;
    for (const float f : floats) {
        tf.GetLine(line++, text);
        // On failure the float's bits are printed as a hex float.
        ASSERT_EQ(text.toStdString(), general(double(f))) << "float bits " << std::hexfloat << f;
    }
    for (const double d : doubles) {
        tf.GetLine(line++, text);
        ASSERT_EQ(text.toStdString(), general(d)) << std::hexfloat << d;
    }
    tf.Discard();
}

// A German C locale and a German Qt default locale must change neither the reading of "2.75" nor
// the point in written numbers.
TEST_F(TextFileTest, NumbersUseTheCFormatWhateverTheLocale)
{
    // Kept as a string, since the text setlocale returns may be changed by the next call.
    const std::string oldC = std::setlocale(LC_ALL, nullptr);
    const QLocale oldQt;
    bool german = false;
    // Locale names differ between systems; the first one accepted is used.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "German"})
        if (std::setlocale(LC_ALL, name)) {
            german = true;
            break;
        }
    // The Qt default is changed even when no German C locale exists.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Proves that the C library writes a comma under the German locale, so the test would notice a
    // writer that follows the locale.
    if (german) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%f", 0.5);
        EXPECT_STREQ(buf, "0,500000");  // the C library really writes the German way now
    }

    write("2.75  // x\n");
    const float half = 0.5f;
    const double d = -1234.5;
    float read = 0;
    {
        // The read and both appends, and the destructor's write, all happen under the German
        // locales.
        CTextFile tf(path());
        EXPECT_TRUE(tf.ReadValue(0, valFloat, &read));
        EXPECT_TRUE(tf.AppendValue(valFloat, &half));
        EXPECT_TRUE(tf.AppendValue(valDouble, &d));
    }
    // Both locales are restored before the checks, so later tests run as before.
    std::setlocale(LC_ALL, oldC.c_str());
    QLocale::setDefault(oldQt);
    EXPECT_EQ(read, 2.75f);
    EXPECT_EQ(contents(), QByteArray("2.75  // x\n0.500000\n-1234.500000\n"));
}

// ---------------------------------------------------------------------------------------------
// The short ways at their edges: the word-at-a-time scans, the bytes appended since a mark,
// the short "%f" of a double, and an append to a file that was empty.

// A line end is found wherever it falls in the eight-byte words of a scan, or behind the last
// whole word.
TEST_F(TextFileTest, ALineEndIsFoundAtEveryPlaceOfAScan)
{
    // Each writer is tried with a CR or LF at every one of 24 places, three eight-byte words, and
    // must refuse, adding no line.
    const int one = 1;
    for (int at = 0; at < 24; ++at) {
        for (const char end : {'\r', '\n'}) {
            SCOPED_TRACE("at " + std::to_string(at) + (end == '\r' ? " CR" : " LF"));
            QString text(24, QLatin1Char('a'));
            text[at] = QLatin1Char(end);
            // The same text as Latin-1 bytes, for the comment overload that takes a char pointer.
            const QByteArray comment = text.toLatin1();
            CTextFile tf(path(), CTextFile::modeCreate);
            EXPECT_FALSE(tf.AppendValue(valString, &text));
            EXPECT_FALSE(tf.AppendValue(valRawLine, &text));
            EXPECT_FALSE(tf.AppendLine(text));
            EXPECT_FALSE(tf.AppendValue(valInt, &one, comment.constData()));
            EXPECT_FALSE(tf.AppendValue(valInt, &one, text));
            // The line end inside one piece of a comment in pieces.
            EXPECT_FALSE(tf.AppendValue(valInt, &one, {"'", text, "'"}));
            EXPECT_EQ(tf.GetLineCount(), 0);
            // Discard keeps the empty file from being written.
            tf.Discard();
        }
    }
    // Reading: a CR inside a line ends its value text, wherever it stands.
    QByteArray bytes;
    // 0 to 16 blanks put the CR at offsets 19 to 35, across several words.
    for (int blanks = 0; blanks < 17; ++blanks)
        bytes += "(1.000000,2.000000)" + QByteArray(blanks, ' ') + "\rx/2\n";
    write(bytes);
    const CTextFile tf(path(), CTextFile::modeRead);
    ASSERT_EQ(tf.GetLineCount(), 17);
    for (int line = 0; line < 17; ++line) {
        float nk[2] = {0, 0};
        // The complex value reads, and the "x/2" after the CR is not part of it.
        EXPECT_TRUE(tf.ReadValue(line, valComplex, nk)) << "CR at " << 19 + line;
        EXPECT_EQ(nk[1], 2.0f) << "CR at " << 19 + line;
    }
}

// A value appended as the last line is put together by a shorter way than one inserted before
// it: both give the same bytes, for every value and comment, at and past the limits of the
// shorter way (long comments and names, texts beyond ASCII, numbers it leaves to the other).
TEST_F(TextFileTest, AValueAppendedHasTheBytesOfTheSameValueInserted)
{
    // The ints include the largest and smallest int.
    const int ints[] = {0, -3, 2147483647, -2147483647 - 1};
    const float floats[6] = {-0.0f, 1e-7f, 123456.789f, 1e9f, -3.4e38f, 0.5f};
    const std::string longComment(300, 'c');
    const std::string nearRoom(200, 'n');
    // From no comment to 300 characters, with one of 200 near the room the appended way has. The
    // last comment is beyond ASCII, given as UTF-8 bytes.
    const char* const comments[] = {nullptr, "", "x", "Thickness thin film     #####",
                                    "exactly eight", nearRoom.c_str(), longComment.c_str(),
                                    "\xC3\xBC in UTF-8"};
    // Names from empty to 240 characters, and one beyond ASCII.
    const QString names[] = {QString(), QStringLiteral("layer 7"), QString(20, QLatin1Char('n')),
                             QString(240, QLatin1Char('n')), QStringLiteral("Schicht \u00E4")};
    CTextFile tf(path(), CTextFile::modeCreate);
    // "last" stays at the end, so each insert goes before it and only the append is the last line.
    ASSERT_TRUE(tf.AppendLine(QStringLiteral("last")));
    int lines = 1;
    // Inserts at lines-1, before the previous last line, then appends. Starting from lines = 1:
    // the insert is at 0 and the append at 2. lines becomes 3, so the inserted line is at lines-3
    // and the appended one at lines-1, and the two texts must match.
    const auto sameAsInserted = [&](const std::function<bool(int)>& insert,
                                    const std::function<bool()>& append) {
        ASSERT_TRUE(insert(lines - 1));
        ASSERT_TRUE(append());
        lines += 2;
        QString inserted, appended;
        tf.GetLine(lines - 3, inserted);
        tf.GetLine(lines - 1, appended);
        EXPECT_EQ(appended, inserted);
    };
    for (const char* comment : comments) {
        SCOPED_TRACE(comment ? comment : "no comment");
        for (const int& i : ints)
            sameAsInserted([&](int at) { return tf.InsertValue(at, valInt, &i, comment); },
                           [&] { return tf.AppendValue(valInt, &i, comment); });
        for (const float& f : floats)
            sameAsInserted([&](int at) { return tf.InsertValue(at, valFloat, &f, comment); },
                           [&] { return tf.AppendValue(valFloat, &f, comment); });
        // valFloat2 to valFloat6, each taking as many of the six floats as it writes.
        for (int type = valFloat2; type <= valFloat6; ++type)
            sameAsInserted([&](int at) { return tf.InsertValue(at, type, floats, comment); },
                           [&] { return tf.AppendValue(type, floats, comment); });
    }
    // A comment in pieces: a layer's identifier line with its name.
    const int id = 12;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // Joined for the insert; the append gets the same comment as three pieces.
        const QString comment = "##### " + name + QStringLiteral(" #####");
        sameAsInserted([&](int at) { return tf.InsertValue(at, valInt, &id, comment); },
                       [&] { return tf.AppendValue(valInt, &id, {"##### ", name, QLatin1String(" #####")}); });
    }
    // Only the lines in memory are compared, so nothing is written.
    tf.Discard();
}

// Whatever splits the lines appended after a mark into lines of their own means the bytes
// since the mark are no longer at hand, also for a mark at the very start.
TEST_F(TextFileTest, AppendedSinceSeesTheAppendedLinesSplitSinceItsMark)
{
    const int one = 1, two = 2;
    struct Case {
        const char* what;
        std::function<void(CTextFile&)> touch;
    };
    const Case cases[] = {
        {"nothing", [](CTextFile&) {}},
        {"GetLine", [](CTextFile& f) { QString t; f.GetLine(0, t); }},
        {"GetLineComment", [](CTextFile& f) { QString t; f.GetLineComment(0, t); }},
        {"ReadValue", [](CTextFile& f) { int v; f.ReadValue(0, valInt, &v); }},
        {"GetValueType", [](CTextFile& f) { int t; f.GetValueType(0, &t); }},
        {"ReplaceValue", [&](CTextFile& f) { f.ReplaceValue(0, valInt, &two); }},
        {"ReplaceLine", [](CTextFile& f) { f.ReplaceLine(0, QStringLiteral("3")); }},
        {"InsertValue", [&](CTextFile& f) { f.InsertValue(0, valInt, &two); }},
        {"DeleteLine", [](CTextFile& f) { f.DeleteLine(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTextFile tf(path(), CTextFile::modeCreate);
        // The mark stands at the very start of an empty created file.
        const CTextFile::EndMark mark = tf.End();
        ASSERT_TRUE(tf.AppendValue(valInt, &one, "c"));
        c.touch(tf);
        ASSERT_TRUE(tf.AppendValue(valInt, &two, "a comment long enough"));
        // Taken after the second append, so it covers both lines when nothing touched them.
        const QByteArray since = tf.AppendedSince(mark);
        // Remembered under "key" even when empty, so AppendRemembered shows whether any bytes were
        // kept.
        tf.Remember("key", mark);
        if (std::string(c.what) == "nothing") {
            EXPECT_EQ(since, QByteArray("1                    // c\n"
                                        "2                    // a comment long enough\n"));
            // The remembered bytes are appended again.
            EXPECT_TRUE(tf.AppendRemembered("key"));
        } else {
            EXPECT_TRUE(since.isEmpty()) << since.constData();
            EXPECT_FALSE(tf.AppendRemembered("key"));
        }
        tf.Discard();
    }
}

// Doubles are written with six decimals the short way only where it gives the C library's
// digits; rows just past where it stops, and far past it, are written as the library writes
// them. (Above 2^53 millionths a double's product with 10^6 is no longer a whole number's
// exact neighbour, and rounding it loses the last digit.)
TEST_F(TextFileTest, SixDecimalsOfDoublesBeyondTheShortWayAreTheCLibrarys)
{
    // Rows around 1000, just past where the short way stops, and around 2^53 millionths, about
    // 9007199254.740992. The last rows are far beyond it, up to 1e20.
    const double rows[] = {999.9999995, 999.99999949999, 1000.0, std::nextafter(1000.0, 2000.0),
                           1000.0000005, 1234.5678905, 1e6 + 0.0000015, 123456789.0000005,
                           9007199254.740993, 9100000000.0000114, 9100000000.0000134,
                           -9100000000.0000153, 9900000000.0000114, 9999999999.9999981,
                           1e15 + 0.25, 1e20};
    CTextFile tf(path(), CTextFile::modeCreate);
    for (const double d : rows)
        ASSERT_TRUE(tf.AppendValue(valDouble, &d));
    int line = 0;
    for (const double d : rows) {
        char buf[400];
        // The reference is the C library's own "%f".
        std::snprintf(buf, sizeof buf, "%f", d);
        QString text;
        tf.GetLine(line++, text);
        EXPECT_EQ(text.toStdString(), buf) << std::hexfloat << d;
    }
    tf.Discard();
}

// An append to an empty file that the disk cuts short leaves the file empty, as it leaves a
// longer file at its old length.
TEST_F(TextFileTest, AFailedAppendToAnEmptyFileLeavesItEmpty)
{
    // An empty file, so a partly written append would show as any byte at all.
    write("");
    // The line with its comment is longer than 20 bytes, so the write is cut short.
    const int code = support::RunWithFileSizeLimit(20, [&] {
        support::MessageRecorder rec;
        const float v = 0.5f;
        if (CTextFile::AppendValueToFile(path(), valFloat, &v, "longer than the limit"))
            return 10;
        // Exactly one message is expected for the failed append.
        return rec.texts().size() == 1 ? 0 : 11;
    });
    EXPECT_EQ(code, 0);
    // The file is left empty, not holding the part of the line that fitted.
    EXPECT_EQ(contents(), QByteArray());
}

}  // namespace
