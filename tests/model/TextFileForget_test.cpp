// A reader going once through a large file lets go of the lines it has passed; a file that
// may be written back keeps every line.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "model/TextFile.h"
#include "support/FileBytes.h"

TEST(TextFileForget, LinesPassedAreLetGoOnlyInAFileOpenedForReading)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.txt"));
    // Long enough to be read in several pieces, with lines running from one into the next.
    QByteArray bytes;
    for (int i = 0; i < 3000; ++i)
        bytes += QByteArray::number(i) + "    // " + QByteArray(100, 'x') + '\n';
    support::WriteFile(path, bytes);

    CTextFile read(path, CTextFile::modeRead);
    ASSERT_EQ(read.GetLineCount(), 3000);
    read.ForgetLinesBefore(2000);
    read.ForgetLinesBefore(1000);  // going back lets nothing return
    QString text;
    EXPECT_TRUE(read.GetLine(1999, text));
    EXPECT_TRUE(text.isEmpty());
    for (int line = 2000; line < 3000; ++line) {
        int v = -1;
        ASSERT_TRUE(read.ReadValue(line, valInt, &v));
        EXPECT_EQ(v, line);
    }
    EXPECT_EQ(read.GetLineCount(), 3000);

    {
        CTextFile edit(path, CTextFile::modeReadWrite);
        edit.ForgetLinesBefore(3000);
        const int v = 7;
        ASSERT_TRUE(edit.ReplaceValue(2999, valInt, &v));
        ASSERT_TRUE(edit.Save());
    }
    bytes.replace("2999    //", "7    //");
    EXPECT_EQ(support::ReadFile(path), bytes);
}
