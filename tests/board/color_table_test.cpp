// The colour table as its editor reads and writes it: entries counted line by line, stored
// in place or appended, damaged lines kept and never moving the entries after them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "board/settings/ColorTable.h"
#include "model/ColorLookup.h"
#include "support/DiskFaults.h"
#include "support/TempFileTest.h"

using board::StoreResult;

namespace {

class ColorTable : public support::TempFileTest {
protected:
    ColorTable() : TempFileTest("ColorTab.txt") {}
    StoreResult Store(const QString& id, platform::COLORREF color)
    {
        return board::StoreColorTableEntry(path(), id, color);
    }
};

}  // namespace

TEST_F(ColorTable, CountsAndReadsEntriesPastDamagedLines)
{
    write("Si 255\r\n"
          "\n"
          "broken\n"
          "Au notanumber\n"
          "  SiO2\t16711680   glass\n"
          "Al 1 2\n");
    EXPECT_EQ(board::CountColorTableEntries(path()), 3);
    const auto e0 = board::ReadColorTableEntry(path(), 0);
    const auto e1 = board::ReadColorTableEntry(path(), 1);
    const auto e2 = board::ReadColorTableEntry(path(), 2);
    ASSERT_TRUE(e0 && e1 && e2);
    EXPECT_EQ(e0->id, "Si");
    EXPECT_EQ(e0->color, 255u);
    EXPECT_EQ(e1->id, "SiO2");
    EXPECT_EQ(e1->color, platform::RGB(0, 0, 255));
    EXPECT_EQ(e2->id, "Al");
    EXPECT_FALSE(board::ReadColorTableEntry(path(), 3));
    EXPECT_FALSE(board::ReadColorTableEntry(path(), -1));

    EXPECT_EQ(board::CountColorTableEntries(path("missing.txt")), 0);
    EXPECT_FALSE(board::ReadColorTableEntry(path("missing.txt"), 0));
}

// A table saved by a Windows editor: its first identifier is found without the byte-order
// mark, a Ctrl-Z glued to the last colour is no part of it, and a store keeps the mark and
// the Ctrl-Z with whatever follows it.
TEST_F(ColorTable, ATableFromWindowsReadsItsEntriesAndAStoreKeepsItsMark)
{
    const QByteArray bom = "\xEF\xBB\xBF";
    struct Case {
        QByteArray bytes;
        const char* stored;  // the file after Au's colour is changed
    };
    const std::vector<Case> cases = {
        {bom + "Si 255\r\nAu 65280\r\n", "\xEF\xBB\xBFSi   255\nAu   7\n"},
        {bom + "Si 255\r\nAu 65280\x1A", "\xEF\xBB\xBFSi   255\nAu   7\n\x1A"},
        {"Si 255\r\nAu 65280\r\n\x1A", "Si   255\nAu   7\n\x1A"},
        // What follows the end is no entry, and is kept as it was.
        {"Si 255\nAu 65280\n\x1A\nCu 1\n", "Si   255\nAu   7\n\x1A\nCu 1\n"},
    };
    for (const Case& c : cases) {
        const std::string label = c.bytes.toHex().toStdString();
        write(c.bytes);
        EXPECT_EQ(board::CountColorTableEntries(path()), 2) << label;
        const auto first = board::ReadColorTableEntry(path(), 0);
        ASSERT_TRUE(first) << label;
        EXPECT_EQ(first->id, "Si") << label;
        platform::COLORREF color = 0;
        EXPECT_TRUE(LookupMaterialColor(path(), "Si", &color)) << label;
        EXPECT_EQ(color, 255u) << label;
        EXPECT_TRUE(LookupMaterialColor(path(), "Au", &color)) << label;
        EXPECT_EQ(color, 65280u) << label;
        EXPECT_FALSE(LookupMaterialColor(path(), "Cu", &color)) << label;
        EXPECT_EQ(Store("Au", 7), StoreResult::Stored) << label;
        EXPECT_EQ(contents(), c.stored) << label;
    }
}

TEST_F(ColorTable, StoreChangesTheMatchingEntryAndKeepsEveryOtherLine)
{
    write("Si 255\n"
          "# a note\n"
          "Au 65280 gold\n"
          "broken\n"
          "si 7\n");
    EXPECT_EQ(Store("Au", 123), StoreResult::Stored);
    EXPECT_EQ(contents(), "Si   255\n"
                          "# a note\n"
                          "Au   123 gold\n"
                          "broken\n"
                          "si   7\n");
    // IDs compare case-sensitively: "SI" is a new entry, appended at the end.
    EXPECT_EQ(Store("SI\nsecond line", 9), StoreResult::Stored);
    EXPECT_EQ(contents(), "Si   255\n# a note\nAu   123 gold\nbroken\nsi   7\nSI   9\n");

    // What the editor wrote, the colour lookup reads.
    platform::COLORREF c = 0;
    EXPECT_TRUE(LookupMaterialColor(path(), "Au", &c));
    EXPECT_EQ(c, 123u);
    EXPECT_TRUE(LookupMaterialColor(path(), "SI", &c));
    EXPECT_EQ(c, 9u);
}

TEST_F(ColorTable, StoreCasesThatWriteNothingOrCreateTheFile)
{
    // The first entry creates a missing table.
    EXPECT_EQ(Store("  Ag  ", platform::RGB(192, 192, 192)), StoreResult::Stored);
    EXPECT_EQ(contents(), "Ag   12632256\n");

    const std::string before = contents();
    struct Case {
        const char* id;
        StoreResult result;
    } cases[] = {
        {"A", StoreResult::IdTooShort},
        {"", StoreResult::IdTooShort},
        {" x ", StoreResult::IdTooShort},
        {"my metal", StoreResult::IdHasBlank},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Store(c.id, 1), c.result) << c.id;
        EXPECT_EQ(contents(), before) << c.id;
    }

    // A table that exists but cannot be read is never replaced by a one-entry table.
    EXPECT_EQ(board::StoreColorTableEntry(m_dir.path(), "Ag", 1), StoreResult::Unreadable);
    // A table in a folder that does not exist cannot be written: nothing is left behind.
    EXPECT_EQ(board::StoreColorTableEntry(path("none/ColorTab.txt"), "Ag", 1),
              StoreResult::WriteFailed);
}

TEST_F(ColorTable, AnEmptyTableGetsTheEntryAsItsOnlyLine)
{
    write("");
    EXPECT_EQ(board::CountColorTableEntries(path()), 0);
    EXPECT_EQ(Store("Cr", 42), StoreResult::Stored);
    EXPECT_EQ(contents(), "Cr   42\n");
}

TEST_F(ColorTable, AStoreCutShortByTheDiskLeavesTheTableAndSaysSo)
{
    const QByteArray old = "Au 123\nAg 456\n";
    write(old);
    const int code = support::RunWithFileSizeLimit(old.size() + 2, [&] {
        return Store("Chromium", 42) == StoreResult::WriteFailed ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(contents(), old.toStdString());
    // A pipe in place of the table is not read (nor waited on).
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    EXPECT_EQ(board::StoreColorTableEntry(path("pipe"), "Ag", 1), StoreResult::Unreadable);
    platform::COLORREF color = 0;
    EXPECT_FALSE(LookupMaterialColor(path("pipe"), "Ag", &color));
}

// A table written on Windows holds identifiers beyond ASCII in its code page: they keep their
// bytes when the table is stored, and a material's identifier finds its entry whichever way
// the table and the stack were written.
TEST_F(ColorTable, IdentifiersInACodePageKeepTheirBytesAndAreFound)
{
    write("Gl\xE4s 5\nSi 255\n");
    const QString glass = QStringLiteral(u"Gl\u00E4s");
    EXPECT_EQ(Store(glass, 9), StoreResult::Stored);
    EXPECT_EQ(contents(), "Gl\xE4s   9\nSi   255\n");
    platform::COLORREF color = 0;
    EXPECT_TRUE(LookupMaterialColor(path(), glass, &color));
    EXPECT_EQ(color, 9u);
    write("Gl\xC3\xA4s 7\n");
    EXPECT_TRUE(LookupMaterialColor(path(), glass, &color));
    EXPECT_EQ(color, 7u);
}

// The store ends an ID where the lookup does, at a blank or TAB: a no-break space (from a
// table or a stack written on Windows, or typed) is part of the ID. An entry read with one at
// its end gets the colour stored for it, and an ID with one inside is stored as it is.
TEST_F(ColorTable, ANoBreakSpaceIsPartOfTheIdentifier)
{
    const QString gold = QStringLiteral(u"Au\u00A0");
    const struct {
        QByteArray table;   // with "Au" and a no-break space (UTF-8, or the Windows code page)
        QByteArray stored;  // after a colour stored for the entry as the editor shows it
    } cases[] = {
        {"Au\xC2\xA0 255\nAu 1\n", "Au\xC2\xA0   9\nAu   1\n"},
        {"Au\xA0 255\nAu 1\n", "Au\xA0   9\nAu   1\n"},
    };
    for (const auto& c : cases) {
        const std::string label = c.table.toHex().toStdString();
        write(c.table);
        const auto first = board::ReadColorTableEntry(path(), 0);
        ASSERT_TRUE(first) << label;
        EXPECT_EQ(first->id, gold) << label;
        EXPECT_EQ(Store(first->id, 9), StoreResult::Stored) << label;
        EXPECT_EQ(contents(), c.stored.toStdString()) << label;
        platform::COLORREF color = 0;
        EXPECT_TRUE(LookupMaterialColor(path(), gold, &color)) << label;
        EXPECT_EQ(color, 9u) << label;
    }

    const QString metal = QStringLiteral(u"my\u00A0metal");
    EXPECT_EQ(Store(metal, 5), StoreResult::Stored);
    EXPECT_EQ(contents(), "Au\xA0   9\nAu   1\nmy\xC2\xA0metal   5\n");
    platform::COLORREF color = 0;
    EXPECT_TRUE(LookupMaterialColor(path(), metal, &color));
    EXPECT_EQ(color, 5u);
    // Blanks and TABs still end the ID: around it they go, inside it they are refused.
    EXPECT_EQ(Store(" \tAu\t ", 7), StoreResult::Stored);
    EXPECT_EQ(contents(), "Au\xA0   9\nAu   7\nmy\xC2\xA0metal   5\n");
    EXPECT_EQ(Store("my\tmetal", 1), StoreResult::IdHasBlank);
}
