/*
 * Tests for the message-box helpers and the material colour lookup. A MessageRecorder stands in
 * for the real boxes: it records each box's text, caption and flags, and it returns answers queued
 * with answer(). The tests cover how text and path are joined, the caption and icon each helper
 * picks, and how an over-long line is shortened. They also check that an ErrorsShownOnce scope,
 * including one nested inside a dialog's event loop, suppresses a repeated error. Finally,
 * LookupMaterialColor is run against a hand-written table file.
 */
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "model/ColorLookup.h"
#include "model/MessageBox.h"
#include "support/MessageRecorder.h"

namespace {

// These are the flags every error box in these tests is expected to carry: task-modal, with the
// error icon.
const unsigned kErrorFlags = platform::MB_TASKMODAL | platform::MB_ICONERROR;

TEST(ShowMessageBox, BuildsTextAndCaption)
{
    support::MessageRecorder rec;
    // This queued answer is what the next box returns in place of a user's choice.
    rec.answer(platform::IDCANCEL);
    // The text and the path are joined with no separator between them, so "File not found: " plus
    // "/a/b.stk" gives m[0].text. Caption id 102 gives the caption "Error".
    EXPECT_EQ(ShowMessageBox(QStringLiteral("File not found: "), QStringLiteral("/a/b.stk"), 102,
                             kErrorFlags),
              platform::IDCANCEL);
    ShowMessageBox(QString(), QStringLiteral("/a/b.stk"), 102, kErrorFlags);  // path alone
    // The text can also be given as a numeric id. Id 61447 is expected to resolve to the text
    // checked in m[2].
    ShowMessageBox(61447u, QString(), 102, kErrorFlags);
    // Caption id 99999 resolves to no string, so the box is expected to have an empty caption
    // (m[3]).
    ShowMessageBox(QStringLiteral("text"), QString(), 99999, platform::MB_OK);  // no caption
    // Text id 99999 likewise gives nothing, so only the tail "tail" appears.
    ShowMessageBox(99999u, QStringLiteral("tail"), 102, kErrorFlags);           // no text
    const auto& m = rec.messages();
    ASSERT_EQ(m.size(), 5u);
    EXPECT_EQ(m[0].text, "File not found: /a/b.stk");
    EXPECT_EQ(m[0].caption, "Error");
    EXPECT_EQ(m[0].flags, kErrorFlags);
    EXPECT_EQ(m[1].text, "/a/b.stk");
    EXPECT_EQ(m[2].text, "Zu wenig Speicher");
    EXPECT_EQ(m[3].caption, "");
    EXPECT_EQ(m[3].flags, platform::MB_OK);
    EXPECT_EQ(m[4].text, "tail");
}

TEST(ShowMessageBox, OneHelperPerKindOfBox)
{
    support::MessageRecorder rec;
    // ShowError also joins its two parts as they are, so the newline in the first part puts the
    // path on its own line.
    model::ShowError(QStringLiteral("Read Error\n"), QStringLiteral("/a/b.stk"));
    model::ShowError(61447u);
    model::ShowWarning(QStringLiteral("careful"));
    model::ShowNote(QStringLiteral("noted"));
    rec.answer(platform::IDNO);
    // QuestionBox adds Yes/No buttons and the question icon, and it returns the queued IDNO.
    EXPECT_EQ(platform::QuestionBox(nullptr, QStringLiteral("overwrite?"), QStringLiteral("Stack")),
              platform::IDNO);
    // NoteBox keeps the buttons the caller passes and adds only the information icon.
    platform::NoteBox(nullptr, QStringLiteral("n"), QStringLiteral("c"), platform::MB_OKCANCEL);
    struct Expected {
        const char* text;
        const char* caption;
        unsigned flags;
    } expected[] = {
        {"Read Error\n/a/b.stk", "Error", kErrorFlags},
        {"Zu wenig Speicher", "Error", kErrorFlags},
        {"careful", "Warning", platform::MB_OK | platform::MB_ICONWARNING},
        {"noted", "Note", platform::MB_OK | platform::MB_ICONINFORMATION},
        {"overwrite?", "Stack", platform::MB_YESNO | platform::MB_ICONQUESTION},
        {"n", "c", platform::MB_OKCANCEL | platform::MB_ICONINFORMATION},
    };
    const auto& m = rec.messages();
    // Exactly one message is expected per call, recorded in call order.
    ASSERT_EQ(m.size(), std::size(expected));
    for (size_t i = 0; i < m.size(); ++i) {
        EXPECT_EQ(m[i].text, QString::fromLatin1(expected[i].text)) << i;
        EXPECT_EQ(m[i].caption, QString::fromLatin1(expected[i].caption)) << i;
        EXPECT_EQ(m[i].flags, expected[i].flags) << i;
    }
}

TEST(ShowMessageBox, ALongLineIsShortenedKeepingItsEnds)
{
    // A file's first line of 900 kB without a line end, quoted in a message: the box must not
    // lay all of it out. Short lines, and lines of exactly the limit, stay as they are.
    const QString huge = QStringLiteral("BEGIN") + QString(900 * 1024, QLatin1Char('x')) +
                         QStringLiteral("/stack.tst");
    // This line is exactly at the limit, so it tests the boundary: it must come out unchanged, as
    // lines[3] checks.
    const QString exact(platform::kMaxMessageLineLength, QLatin1Char('y'));
    support::MessageRecorder rec;
    model::ShowError(QStringLiteral("/a/b.tst\nLine 1:\n'") + huge + QStringLiteral("'\n") + exact);
    ASSERT_EQ(rec.messages().size(), 1u);
    const QStringList lines = rec.messages()[0].text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "/a/b.tst");
    EXPECT_EQ(lines[1], "Line 1:");
    // A shortened line may exceed the limit by at most five characters.
    EXPECT_LE(lines[2].size(), platform::kMaxMessageLineLength + 5);
    EXPECT_TRUE(lines[2].startsWith("'BEGINxxx"));
    EXPECT_TRUE(lines[2].contains(QStringLiteral(" \u2026 ")));
    EXPECT_TRUE(lines[2].endsWith("x/stack.tst'"));
    EXPECT_EQ(lines[3], exact);
    // A character beyond the 16-bit range is never cut in half.
    QString wide = QStringLiteral("a");
    for (int i = 0; i < 300; ++i)
        wide += QString::fromUcs4(U"\U0001F600", 1);
    // The 300 emoji are 600 UTF-16 units, each a surrogate pair. A cut made between the two halves
    // of a pair would fail isValidUtf16.
    EXPECT_TRUE(platform::ShortenLongLines(wide).isValidUtf16());
}

TEST(ShowMessageBox, AnErrorShownOnceInACommandIsNotRepeated)
{
    support::MessageRecorder rec;
    {
        // While this record lives, an error with the same text is shown only once. The calls at
        // 105 and 107 repeat the text at 102 and are dropped.
        const platform::ErrorsShownOnce once;
        model::ShowError(QStringLiteral("Read Error "), QStringLiteral("/s/pipe.tst"));
        {
            const platform::ErrorsShownOnce inner;  // nested: the outer record counts
            model::ShowError(QStringLiteral("Read Error "), QStringLiteral("/s/pipe.tst"));
        }
        model::ShowError(QStringLiteral("Read Error "), QStringLiteral("/s/pipe.tst"));
        // A different path makes a different text, so this error is shown.
        model::ShowError(QStringLiteral("Read Error "), QStringLiteral("/s/other.tst"));
        // Warnings and questions are always put: a question's answer is needed.
        model::ShowWarning(QStringLiteral("careful"));
        model::ShowWarning(QStringLiteral("careful"));
        rec.answer(platform::IDNO);
        // Two answers are queued because both identical questions are expected to be put.
        rec.answer(platform::IDNO);
        EXPECT_EQ(platform::QuestionBox(nullptr, QStringLiteral("overwrite?"), QStringLiteral("S")),
                  platform::IDNO);
        EXPECT_EQ(platform::QuestionBox(nullptr, QStringLiteral("overwrite?"), QStringLiteral("S")),
                  platform::IDNO);
    }
    // The next command reports the same failure again.
    model::ShowError(QStringLiteral("Read Error "), QStringLiteral("/s/pipe.tst"));
    // The record ended with its block, so both of these calls are shown again.
    model::ShowError(QStringLiteral("Read Error "), QStringLiteral("/s/pipe.tst"));
    EXPECT_EQ(rec.texts(),
              QStringList({"Read Error /s/pipe.tst", "Read Error /s/other.tst", "careful",
                           "careful", "overwrite?", "overwrite?", "Read Error /s/pipe.tst",
                           "Read Error /s/pipe.tst"}));
}

// What the user does in a dialog the command opened runs in that dialog's own event loop: each
// such action says again why it fails, once.
TEST(ShowMessageBox, EachActionInADialogOfTheCommandSaysWhyItFails)
{
    support::MessageRecorder rec;
    const platform::ErrorsShownOnce command;
    model::ShowError(QStringLiteral("Missing "), QStringLiteral("/c/t.txt"));
    QEventLoop dialogLoop;
    // A zero-delay single-shot runs this lambda inside dialogLoop.exec(), which models actions
    // handled in a dialog's own event loop.
    QTimer::singleShot(0, &dialogLoop, [&] {
        for (int press = 0; press < 2; ++press) {
            // Each press has its own record. The first call in a press shows the error; the second
            // is suppressed.
            const platform::ErrorsShownOnce action;
            model::ShowError(QStringLiteral("Missing "), QStringLiteral("/c/t.txt"));
            model::ShowError(QStringLiteral("Missing "), QStringLiteral("/c/t.txt"));
        }
        model::ShowError(QStringLiteral("Missing "), QStringLiteral("/c/t.txt"));
        dialogLoop.quit();
    });
    dialogLoop.exec();
    model::ShowError(QStringLiteral("Missing "), QStringLiteral("/c/t.txt"));  // the command's own
    // Four messages are expected in all: the one at 134, one per press, and exactly one more from
    // the calls at 142 and 146.
    EXPECT_EQ(rec.texts(), QStringList(4, QStringLiteral("Missing /c/t.txt")));
}

TEST(LookupMaterialColor, FindsTheFirstWellFormedEntry)
{
    QTemporaryDir dir;
    const QString table = dir.filePath(QStringLiteral("ColorTab.txt"));
    QFile f(table);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The table's lines hold an identifier, blanks, and a decimal colour value. The file mixes
    // CRLF and LF endings, has a blank line, and its last line has no line end.
    f.write("Si   255\r\n"
            "\n"
            "SiO2   65280\n"
            "Si   16711680\n"                                   // a second Si: the first counts
            "AVeryLongMaterialIdentifierOfMoreThan19   123\n"  // too long for the old buffer
            "Bad   12abc\n"
            "Bad   77\n"                                        // found after the damaged entry
            "Lonely\n"
            "Next   4660\n"
            "\x01\xFF\xFE junk\n"
            "  Indented\t42");
    f.close();

    struct Case {
        const char* id;
        bool found;
        platform::COLORREF color;
    };
    // A lookup matches the identifier case-sensitively, and the first well-formed line wins. "Bad
    // 12abc" is passed over, so the later "Bad 77" gives 77. "Lonely" has no value and is not
    // found. Leading blanks and a tab separator still give 42.
    const Case cases[] = {
        {"Si", true, 255},
        {"si", false, 0},  // case-sensitive
        {"SiO2", true, 65280},
        {"AVeryLongMaterialIdentifierOfMoreThan19", true, 123},
        {"Bad", true, 77},
        {"Lonely", false, 0},
        {"Next", true, 4660},
        {"Indented", true, 42},
        {"", false, 0},
        {"Missing", false, 0},
    };
    for (const Case& c : cases) {
        // This sentinel shows that a failed lookup leaves the colour untouched.
        platform::COLORREF color = 0xABCDEF;
        EXPECT_EQ(LookupMaterialColor(table, QString::fromUtf8(c.id), &color), c.found) << c.id;
        EXPECT_EQ(color, c.found ? c.color : 0xABCDEFu) << c.id;
    }

    support::MessageRecorder rec;
    platform::COLORREF color = 7;
    // For a missing table the expected result is false, with the colour still 7 and no box
    // recorded.
    EXPECT_FALSE(LookupMaterialColor(dir.filePath(QStringLiteral("none.txt")), QStringLiteral("Si"),
                                     &color));
    EXPECT_EQ(color, 7u);
    EXPECT_TRUE(rec.empty());
}

}  // namespace
