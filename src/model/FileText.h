#pragma once
// Texts in the program's files (names, comments, material identifiers, file names) are bytes.
// Files this program writes hold them in UTF-8; files written on Windows systems hold them in
// the system's code page ("ä" as the one byte E4). A text whose bytes are not UTF-8 is read as
// Windows-1252 (the five bytes that code page leaves undefined as U+0081, U+008D, U+008F,
// U+0090 and U+009D), so it shows as its characters, and it is remembered for the rest of the
// run: written again unchanged, it is written as the bytes it was read from, so that a file
// opened and saved keeps them. Any other text, one typed or changed by the user or one the
// program makes, is written as UTF-8.
//
// Every reader and writer of texts in files goes through these functions (CTextFile does for
// its users), so no caller decides on an encoding of its own. The memory is by value: a text
// equal to one read in the code page is written in it too.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace model {

// Files written on Windows may begin with a UTF-8 byte-order mark and end with a Ctrl-Z that
// old editors append; neither is text of the file (the solvers' text streams stop at the
// Ctrl-Z too).
inline constexpr char kCtrlZ = '\x1A';
inline constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF", 3);
// Cuts them from bytes read: the mark when the bytes are the file's start (byteOrderMark, when
// given, tells whether there was one), a Ctrl-Z and everything after it (afterEnd, when given,
// receives those bytes, so that a rewrite can put back what was never read as text). True
// when a Ctrl-Z ended the text, so that no bytes after these are text either.
bool CutToFileText(QByteArray& bytes, bool atStart, bool* byteOrderMark = nullptr,
                   QByteArray* afterEnd = nullptr);

// The text of bytes read from a file.
QString DecodeFileText(QByteArrayView bytes);

// The bytes a text is written as, appended to out or returned.
void AppendFileText(QByteArray& out, QStringView text);
QByteArray EncodeFileText(QStringView text);

// A piece of a text read from a file, as QString::mid takes it. Whoever cuts a name or an
// identifier out of a line takes it so: when the line was read in the code page, the piece
// is written back as the bytes it stood as.
QString FileTextPiece(const QString& text, qsizetype pos, qsizetype n = -1);
// The same cut in the text's own storage (a long name is not copied once more).
QString FileTextPiece(QString&& text, qsizetype pos, qsizetype n = -1);

}  // namespace model
