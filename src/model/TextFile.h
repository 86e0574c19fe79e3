#pragma once
// The one reader and writer of the program's line-oriented control files. The solver
// programs read the same files, so the line syntax is an outside interface.
//
// An object reads the whole file when it is constructed (blank lines dropped, leading blanks
// and TABs removed, a trailing "$" taken as the wildcard mark), works on the lines in memory,
// and writes them all back when it is destroyed, but only when something was changed. Save()
// writes back at once and says whether it worked. A rewrite goes to a temporary file that
// replaces the original only when complete, so a failed write never truncates a file.
//
// Lines are numbered from 0 and held as bytes, so lines nobody touches are written back byte
// for byte. The QString interface decodes and encodes texts as model/FileText.h says: UTF-8,
// and a text read from this file in a Windows code page is written back into it as the bytes
// it came from. Numbers are written and read in the "C" format whatever the locale. Lines are
// read with LF or CR LF and written with LF. A UTF-8 byte-order mark at the start is no part
// of the first line (a rewrite keeps it), and a Ctrl-Z ends the text as it does for Windows
// text streams (a rewrite puts it back after the lines, with whatever followed it).
//
// Typed values are passed by address, the pointed-to type given by the value type:
//   valInt, valLogical         int
//   valFloat                   float
//   valComplex                 float[2] (real, imaginary)
//   valString, valRawLine      QString
//   valFloat2 ... valFloat6    float[2] ... float[6] (valFloat4 also a FLOAT4tag)
//   valOrderAngles             ORDERANGLEStag
//   valOrderPairAngles         ORDERPAIRANGLEStag
//   valDouble                  double
//   valIntPair                 int[2]

#include <QAnyStringView>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace platform {
class CAtomicFile;
}

enum TextValueType : int {
    valInt = 0,              // "%d"
    valLogical = 1,          // ".t." for exactly 1, ".f." otherwise
    valFloat = 2,            // "%f"
    valComplex = 3,          // "(%f,%f)"
    valString = 4,           // text in single quotes, unescaped
    valFloat2 = 5,           // "%f %f"
    valFloat3 = 6,
    valFloat4 = 7,
    valFloat5 = 8,
    valFloat6 = 9,
    valRawLine = 10,         // the text unchanged (write only)
    valOrderAngles = 11,     // "%8d %8.3f %8.3f" (write only)
    valOrderPairAngles = 12, // "%8d %8d %8.3f %8.3f" (write only)
    valDouble = 13,          // "%f"
    valIntPair = 14,         // "%d %d"
};

struct FLOAT4tag {
    float f1;
    float f2;
    float f3;
    float f4;
};

struct ORDERANGLEStag {
    int order;
    float theta;
    float phi;
};

struct ORDERPAIRANGLEStag {
    int order1;
    int order2;
    float theta;
    float phi;
};

class CTextFile {
public:
    // Open modes, combined with "|" (modeCreate | modeWrite for a new file).
    enum OpenFlags : unsigned {
        modeRead = 0x0000,       // read only; a change cannot be written back
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,  // read, edit, write back (the usual one)
        modeCreate = 0x1000,     // a new file: nothing is read and the file is always written
        typeText = 0x4000,       // accepted for familiarity; files are always text
    };

    static constexpr int kMaxLines = 655360;
    // A longer line is no line of a control file: reading stops with a message naming the
    // file and the line (and the object writes nothing back).
    static constexpr qsizetype kMaxLineLength = qsizetype(1) << 20;

    // Opens and (unless modeCreate) reads the file. A failure has shown its message and leaves
    // an object without lines that never writes back.
    explicit CTextFile(const QString& path, unsigned flags = modeReadWrite | typeText);
    // Writes the lines back when the file was read or created and something changed.
    ~CTextFile();
    CTextFile(const CTextFile&) = delete;
    CTextFile& operator=(const CTextFile&) = delete;

    // Writes the lines back now when something changed. False (after a "Write Error" message)
    // when the write failed, and false without a message when the object has no file to write
    // (its open or its reading failed). The original stays whole on every failure.
    bool Save();

    // Forgets every change, so that nothing is written back: a writer that fails half-way
    // leaves the file as it was.
    void Discard();
    // A file made anew that is written from its start to its end by appending lines may hand
    // them to the disk in pieces of a fixed size as they are formatted (into the temporary file
    // that takes the file's place when it is saved, with one sync), instead of holding the
    // whole file in one ever larger buffer. Lines that went out can no longer be read or
    // changed, nor can lines be inserted before them: such calls return false. Such a file is
    // saved once.
    void WriteAsItGrows() { m_writeAsItGrows = true; }
    static constexpr qsizetype kWritePiece = qsizetype(1) << 20;
    // The path the object was opened with (messages name it).
    const QString& GetFilePath() const { return m_path; }
    // For a file whose texts name files a solver opens (the main control file, the
    // output-control file): every text is written in UTF-8, the bytes the board opens those
    // files by, also one that this file held in a code page. A name then names one file for
    // the board and for the solver.
    void WriteTextsAsFileNames() { m_textsAsFileNames = true; }
    // For a file a solver reads as it stands (it would take a byte-order mark for part of the
    // first line): the rewrite leaves out the mark the file was read with. A Ctrl-Z with
    // whatever followed it is still put back.
    void WriteWithoutByteOrderMark() { m_bByteOrderMark = false; }
    // Whether the file was opened and read (a failure has shown its message).
    bool IsOpen() const { return m_bOpen; }
    // A reader that goes through a large file once lets go of the lines it has passed, so
    // that the file's text and what is made of it are not held at the same time. Those lines
    // read as empty afterwards. Only a file opened for reading only forgets anything: one that
    // may be written back keeps every line.
    void ForgetLinesBefore(int line);

    int GetLineCount() const { return static_cast<int>(m_arrLines.size()) + m_tailLines; }
    // The stored text (without indentation and without the wildcard "$").
    bool GetLine(int line, QString& text) const;
    // The text after the first "//", one leading blank removed; empty without "//".
    bool GetLineComment(int line, QString& comment) const;

    // Parses the line's value as the given type; false (value untouched) when the line is out
    // of range or its text does not fit the type.
    bool ReadValue(int line, int type, void* value) const;
    // A string value as the bytes the file holds now, as a solver takes a name from it: the
    // run's memory of texts read in a code page plays no part. False as ReadValue gives it.
    bool ReadStringBytes(int line, QByteArray* bytes) const;

    // Formats the value and inserts it before the line (0 to the line count). With a comment
    // the line is "%-20s // %s"; without one (nullptr) the value alone. False when the line is
    // out of range, the type unknown, a number not finite, or a text holds a line break.
    bool InsertValue(int line, int type, const void* value, const char* comment = nullptr);
    bool InsertValue(int line, int type, const void* value, const QString& comment);
    bool AppendValue(int type, const void* value, const char* comment = nullptr);
    bool AppendValue(int type, const void* value, const QString& comment);
    // The comment given in pieces that are written one after the other, so that a comment
    // put together from a record's fields costs no string of its own.
    bool AppendValue(int type, const void* value, std::initializer_list<QAnyStringView> comment);
    // Adds the text unchanged as the last line (false when it holds a line break).
    bool AppendLine(const QString& text);
    // Adds a line of another file as the bytes it holds there (without a wildcard "$"): lines
    // copied whole from one file into another (a stack into a project file and back) stay the
    // same record in both, whatever bytes their texts were written in. False when the line is
    // out of range or holds a line break.
    bool AppendLineOf(const CTextFile& from, int line);
    // Lines appended once can be appended again as their bytes, without formatting them anew.
    // Take End() before appending the lines, AppendedSince() after, and hand what it gave to
    // AppendLines().
    struct EndMark {
        int splits = 0;
        qsizetype bytes = 0;
    };
    EndMark End() const { return {m_tailSplits, m_bytesWritten + m_tail.size()}; }
    // The lines appended since the mark, as they are written (each ended by "\n"); empty when
    // there are none or the file was changed since in any other way than by appending.
    QByteArray AppendedSince(const EndMark& mark) const;
    // Appends lines given as their bytes, each ended by "\n" (false, and nothing appended,
    // when they are empty or do not end so, or hold a CR).
    bool AppendLines(const QByteArray& lines);
    // A block of lines that writers append many times over (a stack's media: the same medium
    // in many layers, the two media of thousands of slices) is formatted once per object:
    // Remember() keeps the lines appended since the mark under a key that says everything the
    // lines depend on, AppendRemembered() appends them again (false when none is kept).
    void Remember(QByteArrayView key, const EndMark& since);
    bool AppendRemembered(QByteArrayView key);

    // Adds one formatted value (with a comment unless nullptr) as a new last line of the file
    // on disk without reading or rewriting the rest: a file that grows line by line costs
    // each line only. False after a "Write Error" message; the file keeps its old length.
    static bool AppendValueToFile(const QString& path, int type, const void* value,
                                  const char* comment = nullptr);

    // Replaces the value at the start of the line and keeps the rest (blanks and comment).
    // Types above valString leave the line as it is but still count as a change.
    bool ReplaceValue(int line, int type, const void* value);
    // Replaces the whole stored text of the line (false when it holds a line break).
    bool ReplaceLine(int line, const QString& text);
    bool DeleteLine(int line);

    // Classifies the line's first token as valInt ... valString; -1 and false when it fits
    // none or the line is out of range.
    bool GetValueType(int line, int* type) const;
    // The number of the line that ended in "$" when the file was read, -1 when none. With a
    // type pointer the line's value is classified too; when it fits no type the object forgets
    // its wildcard line (a rewrite then writes the line without "$") and -1 is returned.
    int GetWildcardLine(int* type = nullptr);
    // Whether the line ended in "$" when the file was read: the wildcard line, or any line
    // before it that ended so too (only the last keeps its "$" in a rewrite). Line numbers as
    // read; after a line was inserted or deleted before the end, false for every line.
    bool EndedInWildcardMark(int line) const;
    // Whether the line's value text (unquoted, before its comment) is exactly these bytes:
    // a reader that checks a value against the form it would be written in needs no string
    // made of the line.
    bool ValueTextIs(int line, QByteArrayView bytes) const;

private:
    void Read();
    bool AppendReadLine(const char* begin, const char* end, bool& stop, bool copy);
    void ReportLongLine(qint64 lineNo);
    // A line that is there and at hand (not gone out to the disk).
    bool HasLine(int line) const { return line >= 0 && line < GetLineCount() && m_linesWritten == 0; }
    // Hands the appended lines to the disk when they fill a piece (WriteAsItGrows).
    void WriteOutTail();
    bool InsertFormatted(int line, QByteArray&& text);
    // Appends lines formatted already, each ended by "\n", as the last lines.
    bool AppendFormatted(const char* bytes, qsizetype length, int lines);
    // Formats a new line with format(buffer, position of the line in it) and inserts it
    // before the line; a last line goes straight into the tail.
    template <typename Format>
    bool InsertWith(int line, Format&& format);
    // Turns the tail into lines of their own (views into its bytes), for any operation that
    // reads, changes or removes a line of it, or inserts before one.
    void SplitTail() const;
    const QByteArray& LineAt(int line) const;
    // The file whose code-page texts keep their bytes when written here (none for a file of
    // file names).
    QStringView WrittenFile() const { return m_textsAsFileNames ? QStringView() : QStringView(m_path); }

    QString m_path;
    // The pieces of the file as read, and tails split into lines; lines point into them.
    mutable std::vector<QByteArray> m_chunks;
    // For each piece read, the number of lines read up to its end: a piece whose lines are
    // all forgotten is let go. The pieces and lines forgotten so far.
    std::vector<int> m_chunkEnds;
    size_t m_chunksForgotten = 0;
    int m_linesForgotten = 0;
    mutable std::vector<QByteArray> m_arrLines;
    // Lines added at the end, formatted one after the other straight into the bytes that are
    // written, each ended by "\n": a file written from the start (a stack, a sequence) costs
    // no object per line and no copy before it is written. They follow m_arrLines.
    mutable QByteArray m_tail;
    mutable int m_tailLines = 0;
    mutable int m_tailSplits = 0;  // how often the tail was turned into lines
    // The blocks Remember() keeps, found by a hash of their keys in a table of their own: a
    // writer looks one up for every medium it writes, so a look-up is a few multiplications
    // and one comparison, and takes no memory of its own.
    struct RememberedBlock {
        std::uint64_t hash = 0;
        QByteArray key;
        QByteArray lines;
        int lineCount = 0;
    };
    std::vector<RememberedBlock> m_remembered;
    std::vector<int> m_rememberedSlots;  // index into m_remembered by hash; -1 free
    int FindRemembered(QByteArrayView key, std::uint64_t hash, size_t* slot) const;
    int m_iWildcardLine = -1;
    std::vector<int> m_markedLines;  // the lines read with a trailing "$", in order
    bool m_bModified = false;
    bool m_bOpen = false;      // the object may write its file
    bool m_bReadOnly = false;
    bool m_bByteOrderMark = false;  // the file read began with one; a rewrite keeps it
    bool m_textsAsFileNames = false;  // texts are written in UTF-8 whatever the file held
    QByteArray m_afterEnd;  // a Ctrl-Z that ended the text and whatever followed; kept
    bool m_writeAsItGrows = false;
    std::unique_ptr<platform::CAtomicFile> m_out;  // where lines went out, while they do
    qsizetype m_bytesWritten = 0;  // bytes and lines of the file that went out
    int m_linesWritten = 0;
};
