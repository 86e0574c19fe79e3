#pragma once
// Texts in the program's files (names, comments, material identifiers, file names) are bytes.
// Files this program writes hold them in UTF-8; files written on Windows systems hold them in
// the system's code page ("ä" as the one byte E4). A text whose bytes are not UTF-8 is read as
// Windows-1252 (the five bytes that code page leaves undefined as U+0081, U+008D, U+008F,
// U+0090 and U+009D), so it shows as its characters, and the file it was read from remembers
// it: written again unchanged into that same file, it is written as the bytes it was read
// from, so that a file opened and saved keeps them. Any other text, one typed or changed by
// the user, one the program makes, or one written into another file, is written as UTF-8:
// what one file held never changes how another file is written. A text the user typed into a
// field after it was read (platform::TextTypedAt), even with the very letters it had, is typed:
// the file no longer remembers it until it is read from the code page again.
//
// Every reader and writer of texts in files goes through these functions (CTextFile does for
// its users) and names the file read or written, so no caller decides on an encoding of its
// own. A file is known by its path made absolute and clean, so that a path relative to the
// current folder, or one with "." or ".." in it, names the same file as its absolute form. An
// empty path is no file: a text decoded for it is remembered nowhere, and a text encoded for
// it is UTF-8.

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

// The text of bytes read from the file.
QString DecodeFileText(QByteArrayView bytes, QStringView file);

// The bytes a text is written as into the file, appended to out or returned.
void AppendFileText(QByteArray& out, QStringView text, QStringView file);
QByteArray EncodeFileText(QStringView text, QStringView file);

// A piece of a text read from a file, as QString::mid takes it. Whoever cuts a name or an
// identifier out of a line takes it so: when the line was read in the code page, the piece
// is written back into that file as the bytes it stood as.
QString FileTextPiece(const QString& text, qsizetype pos, qsizetype n = -1);
// The same cut in the text's own storage (a long name is not copied once more).
QString FileTextPiece(QString&& text, qsizetype pos, qsizetype n = -1);

}  // namespace model
