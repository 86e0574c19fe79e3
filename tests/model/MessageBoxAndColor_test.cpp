#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "model/ColorLookup.h"
#include "model/MessageBox.h"
#include "support/MessageRecorder.h"

namespace {

const unsigned kErrorFlags = platform::MB_TASKMODAL | platform::MB_ICONERROR;

TEST(ShowMessageBox, BuildsTextAndCaption)
{
    support::MessageRecorder rec;
    rec.answer(platform::IDCANCEL);
    EXPECT_EQ(ShowMessageBox(QStringLiteral("File not found: "), QStringLiteral("/a/b.stk"), 102,
                             kErrorFlags),
              platform::IDCANCEL);
    ShowMessageBox(QString(), QStringLiteral("/a/b.stk"), 102, kErrorFlags);  // path alone
    ShowMessageBox(61447u, QString(), 102, kErrorFlags);
    ShowMessageBox(QStringLiteral("text"), QString(), 99999, platform::MB_OK);  // no caption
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
    model::ShowError(QStringLiteral("Read Error\n"), QStringLiteral("/a/b.stk"));
    model::ShowError(61447u);
    model::ShowWarning(QStringLiteral("careful"));
    model::ShowNote(QStringLiteral("noted"));
    rec.answer(platform::IDNO);
    EXPECT_EQ(platform::QuestionBox(nullptr, QStringLiteral("overwrite?"), QStringLiteral("Stack")),
              platform::IDNO);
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
    ASSERT_EQ(m.size(), std::size(expected));
    for (size_t i = 0; i < m.size(); ++i) {
        EXPECT_EQ(m[i].text, QString::fromLatin1(expected[i].text)) << i;
        EXPECT_EQ(m[i].caption, QString::fromLatin1(expected[i].caption)) << i;
        EXPECT_EQ(m[i].flags, expected[i].flags) << i;
    }
}

TEST(LookupMaterialColor, FindsTheFirstWellFormedEntry)
{
    QTemporaryDir dir;
    const QString table = dir.filePath(QStringLiteral("ColorTab.txt"));
    QFile f(table);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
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
        platform::COLORREF color = 0xABCDEF;
        EXPECT_EQ(LookupMaterialColor(table, QString::fromUtf8(c.id), &color), c.found) << c.id;
        EXPECT_EQ(color, c.found ? c.color : 0xABCDEFu) << c.id;
    }

    support::MessageRecorder rec;
    platform::COLORREF color = 7;
    EXPECT_FALSE(LookupMaterialColor(dir.filePath(QStringLiteral("none.txt")), QStringLiteral("Si"),
                                     &color));
    EXPECT_EQ(color, 7u);
    EXPECT_TRUE(rec.empty());
}

}  // namespace
