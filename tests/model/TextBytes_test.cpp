// Texts in files: UTF-8, and text that is not UTF-8 (written on Windows in its code page) shown
// as Windows-1252 and written back into the file it came from as the bytes it was read from;
// into any other file, and when typed, as UTF-8.
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "model/FileText.h"
#include "model/NkFile.h"
#include "model/TextFile.h"
#include "platform/FieldExchange.h"
#include "support/FileBytes.h"
#include "support/Keys.h"

namespace {

struct DecodeCase {
    QByteArray bytes;
    QString text;
};

}  // namespace

TEST(TextBytes, BytesThatAreNoUtf8ShowAsWindows1252AndAreWrittenBackAsTheyWere)
{
    // Names of files, never opened: the memory goes by the file named.
    const QString file = QStringLiteral("/text-bytes/decode.tst");
    const QString other = QStringLiteral("/text-bytes/other.tst");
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
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        const QString text = model::DecodeFileText(c.bytes, file);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(model::EncodeFileText(text, file), c.bytes);
        // The same path named another way is the same file.
        EXPECT_EQ(model::EncodeFileText(text, QStringLiteral("/text-bytes/x/../decode.tst")), c.bytes);
        // Into another file, or for no file, the text is UTF-8.
        EXPECT_EQ(model::EncodeFileText(text, other), text.toUtf8());
        EXPECT_EQ(model::EncodeFileText(text, QString()), text.toUtf8());
    }
    // Text the program makes or the user types is UTF-8, whatever looks like it was read.
    EXPECT_EQ(model::EncodeFileText(QStringLiteral(u"Gl\u00E4ser"), file), QByteArray("Gl\xC3\xA4ser"));
    EXPECT_EQ(model::EncodeFileText(QStringLiteral(u"\u00FF\u00FF"), file), QByteArray("\xC3\xBF\xC3\xBF"));
    // Decoded for no file, a text is remembered nowhere.
    const QString nowhere = model::DecodeFileText("Nirgendw\xE4", QString());
    EXPECT_EQ(model::EncodeFileText(nowhere, QString()), nowhere.toUtf8());
}

// The code-page check passes over ASCII eight bytes at a time: a byte beyond ASCII is seen
// wherever it falls in a word, or behind the last whole word.
// A text typed into a field after a file was read is typed, though it has the very letters
// the file held: it is written in UTF-8, into that file too (and so are pieces cut from it
// afterwards), until the file is read again. A text typed before the file was read does not
// change how the file is written.
TEST(TextBytes, ATextTypedAfterTheFileWasReadIsWrittenAsTyped)
{
    const QString file = QStringLiteral("/text-bytes/typed.tst");
    const QByteArray bytes = "NKData/S\xFC" "d.nk";
    const QString text = model::DecodeFileText(bytes, file);
    ASSERT_EQ(model::EncodeFileText(text, file), bytes);

    QWidget page;
    auto* edit = new QLineEdit(&page);
    edit->setObjectName(QStringLiteral("nkFileEdit"));
    struct Values {
        QString file;
    } values{text};
    const platform::Field<Values> fields[] = {platform::TextField("nkFileEdit", &Values::file)};
    platform::ShowFields(&page, fields, values);
    support::RetypeLastLetter(edit, edit->text());
    ASSERT_FALSE(platform::TakeFields(&page, fields, values));
    ASSERT_EQ(values.file, text);

    const QByteArray utf8 = "NKData/S\xC3\xBC" "d.nk";
    EXPECT_EQ(model::EncodeFileText(text, file), utf8);
    EXPECT_EQ(model::EncodeFileText(model::FileTextPiece(text, 7), file), QByteArray("S\xC3\xBC" "d.nk"));
    // Read again, the file holds its bytes anew.
    EXPECT_EQ(model::DecodeFileText(bytes, file), text);
    EXPECT_EQ(model::EncodeFileText(text, file), bytes);
}

TEST(TextBytes, ACodePageByteIsSeenAtEveryPlaceOfTheScan)
{
    const QString file = QStringLiteral("/text-bytes/scan.tst");
    for (int at = 0; at < 25; ++at) {
        SCOPED_TRACE("at " + std::to_string(at));
        QByteArray bytes(25, 'a');
        bytes[at] = '\x80';
        const QString text = model::DecodeFileText(bytes, file);
        ASSERT_EQ(text.size(), 25);
        EXPECT_EQ(text[at], QChar(0x20AC));  // the euro sign, not the control character U+0080
        EXPECT_EQ(model::EncodeFileText(text, file), bytes);

        // A UTF-8 letter there is UTF-8.
        if (at == 24)
            continue;
        QByteArray utf8(25, 'a');
        utf8.replace(at, 2, "\xC3\xA4");
        const QString letter = model::DecodeFileText(utf8, file);
        ASSERT_EQ(letter.size(), 24);
        EXPECT_EQ(letter[at], QChar(0xE4));
        EXPECT_EQ(model::EncodeFileText(letter, file), utf8);
    }
}

TEST(TextBytes, PiecesOfATextReadInTheCodePageKeepTheirBytesInItsFile)
{
    const QString file = QStringLiteral("/text-bytes/pieces.tst");
    const QString other = QStringLiteral("/text-bytes/pieces-other.tst");
    const QString line = model::DecodeFileText("##### Schicht \xE4\xFF #####", file);
    const QString piece = model::FileTextPiece(line, 6, 10);
    EXPECT_EQ(piece, QStringLiteral(u"Schicht \u00E4\u00FF"));
    EXPECT_EQ(model::EncodeFileText(piece, file), QByteArray("Schicht \xE4\xFF"));
    EXPECT_EQ(model::EncodeFileText(piece, other), QByteArray("Schicht \xC3\xA4\xC3\xBF"));
    // The cut that reuses the text's own storage.
    QString copy = line;
    EXPECT_EQ(model::EncodeFileText(model::FileTextPiece(std::move(copy), 14, 1), file), QByteArray("\xE4"));
    // A piece of a UTF-8 text stays UTF-8.
    const QString utf8 = model::DecodeFileText("##### Schicht \xC3\xA4\xC3\xBF! #####", file);
    EXPECT_EQ(model::EncodeFileText(model::FileTextPiece(utf8, 6, 11), file), QByteArray("Schicht \xC3\xA4\xC3\xBF!"));
    // The n&k file's material.
    const QString header = model::DecodeFileText("color:Gl\xE4s\xC3", file);
    EXPECT_EQ(model::EncodeFileText(NkMaterialId(header), file), QByteArray("Gl\xE4s\xC3"));
}

TEST(TextBytes, ValuesCommentsAndLinesInTheCodePageAreWrittenBackIntoTheirFileAsTheirBytes)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.txt"));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    // A short quoted value is filled to 20 characters, one per byte in the code page.
    const QByteArray bytes = "'\xB5m-\xE4.nk'            // Refraction Index File\n"
                             "1                    // 'Gl\xE4s\xFF'   *Direct Input*\n"
                             "Kommentar \xE4\xFF\x80 \xE2\x82\n";
    // The same texts as this program writes them.
    const QByteArray utf8 = "'\xC2\xB5m-\xC3\xA4.nk'            // Refraction Index File\n"
                            "1                    // 'Gl\xC3\xA4s\xC3\xBF'   *Direct Input*\n"
                            "Kommentar \xC3\xA4\xC3\xBF\xE2\x82\xAC \xC3\xA2\xE2\x80\x9A\n";
    support::WriteFile(in, bytes);
    QString path, idLine, comment, raw;
    {
        CTextFile read(in, CTextFile::modeRead);
        ASSERT_TRUE(read.ReadValue(0, valString, &path));
        EXPECT_EQ(path, QStringLiteral(u"\u00B5m-\u00E4.nk"));
        read.GetLine(1, idLine);
        read.GetLineComment(1, comment);
        EXPECT_EQ(comment, QStringLiteral(u"'Gl\u00E4s\u00FF'   *Direct Input*"));
        read.GetLine(2, raw);
        EXPECT_EQ(raw, QStringLiteral(u"Kommentar \u00E4\u00FF\u20AC \u00E2\u201A"));
    }
    const auto write = [&](const QString& to) {
        CTextFile file(to, CTextFile::modeCreate | CTextFile::modeWrite);
        ASSERT_TRUE(file.AppendValue(valString, &path, "Refraction Index File"));
        const int type = 1;
        const QString id = model::FileTextPiece(idLine, idLine.indexOf('\'') + 1, 5);
        ASSERT_TRUE(file.AppendValue(valInt, &type, {"'", id, "'   *", "Direct Input", "*"}));
        ASSERT_TRUE(file.AppendLine(QStringLiteral("placeholder")));
        ASSERT_TRUE(file.ReplaceLine(2, raw));
        ASSERT_TRUE(file.Save());
    };
    write(in);
    EXPECT_EQ(support::ReadFile(in), bytes);
    write(out);
    EXPECT_EQ(support::ReadFile(out), utf8);
    // The file named from the current folder is the same file.
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    write(QStringLiteral("in.txt"));
    ASSERT_TRUE(QDir::setCurrent(current));
    EXPECT_EQ(support::ReadFile(in), bytes);
}

// What one file held decides the bytes of that file alone: once a file in the code page was
// read, a file in UTF-8 with the same texts is still written in UTF-8, and so is a new file
// with those texts typed.
TEST(TextBytes, AFileReadInTheCodePageChangesNoOtherFile)
{
    QTemporaryDir dir;
    const QString windows = dir.filePath(QStringLiteral("windows.tst"));
    const QString ours = dir.filePath(QStringLiteral("ours.tst"));
    const QString typed = dir.filePath(QStringLiteral("typed.tst"));
    const QByteArray cp1252 = "'nk/\xE4\xF6\xFC\xDF.nk'         // \xE4\xF6\xFC\xDF\n\xE4\xF6\xFC\xDF\n";
    const QByteArray utf8 = "'nk/\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F.nk'         // "
                            "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\n\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\n";
    support::WriteFile(windows, cp1252);
    support::WriteFile(ours, utf8);
    // Opened and saved with no change.
    const auto save = [](const QString& path) {
        QString nk, comment, raw;
        {
            const CTextFile read(path, CTextFile::modeRead);
            ASSERT_TRUE(read.ReadValue(0, valString, &nk));
            read.GetLineComment(0, comment);
            read.GetLine(1, raw);
        }
        CTextFile file(path, CTextFile::modeCreate | CTextFile::modeWrite);
        ASSERT_TRUE(file.AppendValue(valString, &nk, comment));
        ASSERT_TRUE(file.AppendLine(raw));
        ASSERT_TRUE(file.Save());
    };
    save(windows);
    save(ours);
    EXPECT_EQ(support::ReadFile(windows), cp1252);
    EXPECT_EQ(support::ReadFile(ours), utf8);

    {
        const QString text = QStringLiteral(u"\u00E4\u00F6\u00FC\u00DF");
        const QString nk = QStringLiteral(u"nk/\u00E4\u00F6\u00FC\u00DF.nk");
        CTextFile file(typed, CTextFile::modeCreate | CTextFile::modeWrite);
        ASSERT_TRUE(file.AppendValue(valString, &nk, text));
        ASSERT_TRUE(file.AppendLine(text));
        ASSERT_TRUE(file.Save());
    }
    EXPECT_EQ(support::ReadFile(typed), utf8);
    // A value added to the end of a file goes by that file too.
    const QString nk = QStringLiteral(u"nk/\u00E4\u00F6\u00FC\u00DF.nk");
    ASSERT_TRUE(CTextFile::AppendValueToFile(typed, valString, &nk));
    EXPECT_TRUE(support::ReadFile(typed).endsWith("'nk/\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F.nk'\n"));
    ASSERT_TRUE(CTextFile::AppendValueToFile(windows, valString, &nk));
    EXPECT_TRUE(support::ReadFile(windows).endsWith("\n'nk/\xE4\xF6\xFC\xDF.nk'\n"));
}
