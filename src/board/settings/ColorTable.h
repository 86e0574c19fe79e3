#pragma once
// The material colour table as its editor sees it: one entry a line, "<ID>   <colour>", the
// colour a Windows colour value in decimal. Lines that hold no entry (blank, damaged) are
// kept as they stand but are not counted, so a bad line never moves the entries after it.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "platform/WinColor.h"

namespace board {

struct ColorTableEntry {
    QString id;
    platform::COLORREF color = 0;
};

class CColorTable {
public:
    // Reads the table; false (and an empty table) when the file cannot be opened.
    bool Read(const QString& path);

    int EntryCount() const { return static_cast<int>(m_entries.size()); }
    // The entry with the 0-based index among the entries; empty when there is none.
    std::optional<ColorTableEntry> Entry(int index) const;

    // Gives every entry with exactly this ID (case-sensitive) the colour, or appends the
    // entry when none has it. Entries are then written "%s   %d".
    void Store(const QString& id, platform::COLORREF color);

    // The whole file as it is to be written.
    QByteArray Bytes() const;

private:
    struct Line {
        QByteArray raw;    // the line without its end, for a line that holds no entry
        int entry = -1;    // index into m_entries, or -1
        QByteArray rest;   // text after the colour of an entry line, kept on rewrite
    };
    std::vector<Line> m_lines;
    std::vector<ColorTableEntry> m_entries;
    bool m_byteOrderMark = false;  // the table began with one (written on Windows); kept
    QByteArray m_afterEnd;  // a Ctrl-Z that ended the table and whatever followed it; kept
};

// The table counted the way the editor counts it: 0 when it cannot be opened.
int CountColorTableEntries(const QString& path);
std::optional<ColorTableEntry> ReadColorTableEntry(const QString& path, int index);

enum class StoreResult {
    Stored,
    IdTooShort,   // an ID of fewer than 2 characters is never stored
    IdHasBlank,   // an ID with a blank or TAB inside could never be read back
    Unreadable,   // the table exists but cannot be read: it is left alone
    WriteFailed,  // the new table could not be written: the old one is unchanged
};

// Stores the entry in the table file (creating it when it does not exist). The ID is the
// first line of the given text, the blanks and TABs around it dropped (the characters that
// end an ID where the table is read; a no-break space is part of the ID). The file is
// replaced whole only when the write succeeded.
StoreResult StoreColorTableEntry(const QString& path, const QString& idText,
                                 platform::COLORREF color);

}  // namespace board
