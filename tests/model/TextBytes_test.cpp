// Texts in files: UTF-8, and text that is not UTF-8 (written on Windows in its code page) shown
// as Windows-1252 and written back as the bytes it was read from.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "model/FileText.h"
#include "model/NkFile.h"
#include "model/TextFile.h"
#include "support/FileBytes.h"

namespace {

struct DecodeCase {
    QByteArray bytes;
    QString text;
};

}  // namespace

TEST(TextBytes, BytesThatAreNoUtf8ShowAsWindows1252AndAreWrittenAsTheyWere)
{
    const DecodeCase cases[] = {
        {"plain", QStringLiteral("plain")},
        {"Gl\xC3\xA4s \xE2\x82\xAC", QString::fromUtf8("Gl\xC3\xA4s \xE2\x82\xAC")},  // UTF-8
        {"\xEF\xBF\xBD", QString(QChar(0xFFFD))},  // a replacement character that is UTF-8
        {"Gl\xE4s", QStringLiteral(u"Gl\u00E4s")},
        {"\xFF", QStringLiteral(u"\u00FF")},
        {"x\xC3y", QStringLiteral(u"x\u00C3y")},     // a UTF-8 sequence cut short
        {"x\xE2\x82", QStringLiteral(u"x\u00E2\u201A")},
        {"\x80\x8A\x9F", QStringLiteral(u"\u20AC\u0160\u0178")},
        // The bytes Windows-1252 leaves undefined stand for themselves.
        {"\x81\x8D\x8F\x90\x9D", QStringLiteral(u"\u0081\u008D\u008F\u0090\u009D")},
    };
    for (const DecodeCase& c : cases) {
        const QString text = model::DecodeFileText(c.bytes);
        EXPECT_EQ(text, c.text) << c.bytes.toHex().toStdString();
        EXPECT_EQ(model::EncodeFileText(text), c.bytes) << c.bytes.toHex().toStdString();
    }
    // Text the program makes or the user types is UTF-8, whatever looks like it was read.
    EXPECT_EQ(model::EncodeFileText(QStringLiteral(u"Gl\u00E4ser")), QByteArray("Gl\xC3\xA4ser"));
    EXPECT_EQ(model::EncodeFileText(QStringLiteral(u"\u00FF\u00FF")), QByteArray("\xC3\xBF\xC3\xBF"));
}

TEST(TextBytes, PiecesOfATextReadInTheCodePageKeepTheirBytes)
{
    const QString line = model::DecodeFileText("##### Schicht \xE4\xFF #####");
    const QString piece = model::FileTextPiece(line, 6, 10);
    EXPECT_EQ(piece, QStringLiteral(u"Schicht \u00E4\u00FF"));
    EXPECT_EQ(model::EncodeFileText(piece), QByteArray("Schicht \xE4\xFF"));
    // A piece of a UTF-8 text stays UTF-8.
    const QString utf8 = model::DecodeFileText("##### Schicht \xC3\xA4\xC3\xBF! #####");
    EXPECT_EQ(model::EncodeFileText(model::FileTextPiece(utf8, 6, 11)), QByteArray("Schicht \xC3\xA4\xC3\xBF!"));
    // The n&k file's material.
    const QString header = model::DecodeFileText("color:Gl\xE4s\xC3");
    EXPECT_EQ(model::EncodeFileText(NkMaterialId(header)), QByteArray("Gl\xE4s\xC3"));
}

TEST(TextBytes, ValuesCommentsAndLinesOfAFileInTheCodePageAreWrittenBackAsTheirBytes)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.txt"));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    // A short quoted value is filled to 20 characters, one per byte in the code page.
    const QByteArray bytes = "'\xB5m-\xE4.nk'            // Refraction Index File\n"
                             "1                    // 'Gl\xE4s\xFF'   *Direct Input*\n"
                             "Kommentar \xE4\xFF\x80 \xE2\x82\n";
    support::WriteFile(in, bytes);
    {
        CTextFile read(in, CTextFile::modeRead);
        QString path, idLine, comment, raw;
        ASSERT_TRUE(read.ReadValue(0, valString, &path));
        EXPECT_EQ(path, QStringLiteral(u"\u00B5m-\u00E4.nk"));
        read.GetLine(1, idLine);
        read.GetLineComment(1, comment);
        EXPECT_EQ(comment, QStringLiteral(u"'Gl\u00E4s\u00FF'   *Direct Input*"));
        read.GetLine(2, raw);
        EXPECT_EQ(raw, QStringLiteral(u"Kommentar \u00E4\u00FF\u20AC \u00E2\u201A"));

        CTextFile write(out, CTextFile::modeCreate | CTextFile::modeWrite);
        ASSERT_TRUE(write.AppendValue(valString, &path, "Refraction Index File"));
        const int type = 1;
        const QString id = model::FileTextPiece(idLine, idLine.indexOf('\'') + 1, 5);
        ASSERT_TRUE(write.AppendValue(valInt, &type, {"'", id, "'   *", "Direct Input", "*"}));
        ASSERT_TRUE(write.AppendLine(QStringLiteral("placeholder")));
        ASSERT_TRUE(write.ReplaceLine(2, raw));
        ASSERT_TRUE(write.Save());
    }
    EXPECT_EQ(support::ReadFile(out), bytes);
}
