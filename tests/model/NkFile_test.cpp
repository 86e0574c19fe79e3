// The n&k file reader: the table, the material of its header, and counts and rows that do not
// fit (each an error naming the file and the line, never memory sized by the count).
#include <gtest/gtest.h>

#include "model/NkFile.h"
#include "support/MessageRecorder.h"
#include "support/TempFileTest.h"

namespace {

// The fixture supplies path() and write() for a temporary glass.nk file. Its recorder captures
// every box shown during a test.
class NkFile : public support::TempFileTest {
protected:
    NkFile() : TempFileTest("glass.nk") {}
    support::MessageRecorder recorder;
};

TEST_F(NkFile, ReadsHeaderAndRowsUpToTheCount)
{
    // The count line says two rows. The blank line between the rows is skipped, and the third row
    // is never read.
    write("color:Glass\r\n2\r\n500 1.4 0.01\r\n\r\n600.5 1.6 0.0\r\n700 1.8 0.4\r\n");
    NkTable t;
    ASSERT_TRUE(ReadNkFile(path(), NkRead::Table, &t));
    EXPECT_TRUE(recorder.empty());
    EXPECT_EQ(t.header, "color:Glass");
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_FLOAT_EQ(t.rows[0].wavelength, 500.0f);
    EXPECT_FLOAT_EQ(t.rows[0].k, 0.01f);
    EXPECT_FLOAT_EQ(t.rows[1].wavelength, 600.5f);
    EXPECT_FLOAT_EQ(t.rows[1].n, 1.6f);
}

// NkMaterialId returns everything after a leading "color:" exactly as written, blanks included.
// Any other header gives an empty identifier.
TEST_F(NkFile, MaterialIsTheRestOfAColorHeader)
{
    struct Case {
        const char* header;
        const char* id;
    };
    const Case cases[] = {
        {"color:Si", "Si"},
        {"color: Si", " Si"},          // the blank belongs to the identifier
        {"color:Si_2 trailing", "Si_2 trailing"},
        {"Color:Si", ""},              // case-sensitive
        {"glass from the handbook", ""},
        {"color:", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        EXPECT_EQ(NkMaterialId(QString::fromLatin1(c.header)), QString::fromLatin1(c.id));
    }
    // The header alone does not look at the table.
    write("color:Si\nnot a count\n");
    NkTable t;
    EXPECT_TRUE(ReadNkFile(path(), NkRead::Header, &t));
    EXPECT_EQ(NkMaterialId(t.header), "Si");
    EXPECT_TRUE(recorder.empty());
}

TEST_F(NkFile, BrokenTablesNameFileAndLine)
{
    struct Case {
        const char* name;
        const char* file;
        int line;            // counted from 1
        const char* says;
    };
    const Case cases[] = {
        {"count of 0", "h\n0\n500 1.4 0\n", 2, "must be 1 or more, not 0"},
        {"negative count", "h\n-3\n500 1.4 0\n", 2, "must be 1 or more, not -3"},
        {"count at the int limit", "h\n2147483647\n500 1.4 0\n", 2,
         "is 2147483647, but the file holds only 1 more lines"},
        {"count beyond int", "h\n99999999999\n500 1.4 0\n", 2, "not a whole number"},
        {"count not a number", "h\nmany\n500 1.4 0\n", 2, "not a whole number"},
        {"no count line", "h\n", 2, "missing"},
        {"more rows counted than present", "h\n3\n500 1.4 0\n600 1.5 0\n", 2,
         "is 3, but the file holds only 2 more lines"},
        {"row with two numbers", "h\n2\n500 1.4 0\n600 1.5\n", 4,
         "Row 2 does not hold wavelength, n and k"},
        {"row of text", "h\n1\nwavelength n k\n", 3, "Row 1 does not hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.clear();
        write(c.file);
        NkTable t;
        EXPECT_FALSE(ReadNkFile(path(), NkRead::Table, &t));
        // A failed read is expected to leave no partial rows behind.
        EXPECT_TRUE(t.rows.empty());
        ASSERT_EQ(recorder.messages().size(), 1u);
        const QString text = recorder.texts()[0];
        // The message opens with the file path, a blank line, and "Error in Line N:" with N
        // counted from 1.
        EXPECT_TRUE(text.startsWith(path() + QStringLiteral("\n\nError in Line %1:\n").arg(c.line)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.says))) << text.toStdString();
        EXPECT_EQ(recorder.messages()[0].caption, "Error");

        // A caller that shows the message itself gets the same text and no box.
        recorder.clear();
        QString error;
        // Passing an error string returns the same text and shows no box.
        EXPECT_FALSE(ReadNkFile(path(), NkRead::Table, &t, &error));
        EXPECT_EQ(error, text);
        EXPECT_TRUE(recorder.empty());
    }
}

TEST_F(NkFile, MissingFileGivesTheTextFileMessageOnly)
{
    NkTable t;
    // A missing file yields only the generic "File not found: " message, with no line-based error.
    EXPECT_FALSE(ReadNkFile(path("gone.nk"), NkRead::Header, &t));
    EXPECT_EQ(recorder.texts(), QStringList{"File not found: " + path("gone.nk")});
}

}  // namespace
