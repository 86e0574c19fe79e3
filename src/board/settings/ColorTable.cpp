/*
 * Reads the colour table, edits it and writes it back with everything except the edited colours
 * kept as it was. Read splits the file into lines and parses each with ParseColorTableLine. It
 * records each line either as an index into m_entries plus its trailing text, or as raw bytes.
 * Store changes or appends entries, and Bytes rebuilds the file from m_lines in order. The free
 * functions each build a fresh table from the file, so nothing is kept between calls.
 */
#include "board/settings/ColorTable.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include "platform/SafeFile.h"

#include "model/ColorLookup.h"
#include "model/FileText.h"

namespace board {

bool CColorTable::Read(const QString& path)
{
    m_lines.clear();
    m_entries.clear();
    QByteArray all;
    if (!platform::ReadRegularFile(path, &all))
        return false;
    // The byte-order mark and whatever follows the end marker are cut off and kept aside. The line
    // loop then sees only the text, and Bytes can put both back.
    model::CutToFileText(all, true, &m_byteOrderMark, &m_afterEnd);
    qsizetype start = 0;
    while (start < all.size()) {
        // A last line without '\n' still counts, and a final '\n' adds no empty line because the
        // loop stops once start reaches the end.
        qsizetype nl = all.indexOf('\n', start);
        if (nl < 0)
            nl = all.size();
        QByteArray text = all.mid(start, nl - start);
        start = nl + 1;
        // The CR of a CRLF is dropped, and Bytes writes only '\n', so such lines come back ending
        // in LF.
        if (text.endsWith('\r'))
            text.chop(1);

        Line line;
        ColorTableLine parsed;
        if (ParseColorTableLine(text, &parsed)) {
            // The index is taken before push_back, so it points at the entry about to be added.
            line.entry = static_cast<int>(m_entries.size());
            line.rest = text.mid(parsed.rest);
            m_entries.push_back({model::DecodeFileText(parsed.id), parsed.color});
        } else {
            line.raw = text;
        }
        m_lines.push_back(line);
    }
    return true;
}

std::optional<ColorTableEntry> CColorTable::Entry(int index) const
{
    if (index < 0 || index >= EntryCount())
        return std::nullopt;
    return m_entries[static_cast<size_t>(index)];
}

void CColorTable::Store(const QString& id, platform::COLORREF color)
{
    bool matched = false;
    // Every entry with this ID is updated, duplicates included, so all of them agree afterwards.
    for (ColorTableEntry& e : m_entries)
        if (e.id == id) {
            e.color = color;
            matched = true;
        }
    if (matched)
        return;
    // An appended line has an empty rest, so "Si" with colour 255 is written "Si   255".
    Line line;
    line.entry = static_cast<int>(m_entries.size());
    m_entries.push_back({id, color});
    m_lines.push_back(line);
}

QByteArray CColorTable::Bytes() const
{
    QByteArray out;
    if (m_byteOrderMark)
        out += model::kByteOrderMark;
    for (const Line& line : m_lines) {
        if (line.entry < 0) {
            out += line.raw;
        } else {
            const ColorTableEntry& e = m_entries[static_cast<size_t>(line.entry)];
            out += model::EncodeFileText(e.id);
            out += "   ";
            out += QByteArray::number(static_cast<int>(e.color));
            out += line.rest;
        }
        out += '\n';
    }
    out += m_afterEnd;
    return out;
}

int CountColorTableEntries(const QString& path)
{
    CColorTable table;
    // The result of Read is ignored because a failed read leaves the table empty, which counts 0.
    table.Read(path);
    return table.EntryCount();
}

std::optional<ColorTableEntry> ReadColorTableEntry(const QString& path, int index)
{
    CColorTable table;
    if (!table.Read(path))
        return std::nullopt;
    return table.Entry(index);
}

StoreResult StoreColorTableEntry(const QString& path, const QString& idText,
                                 platform::COLORREF color)
{
    // The ID ends where the table's reader ends it: at a blank or TAB, not at a no-break
    // space, which a stored ID keeps, so that it is the entry the stack's material finds.
    QString id = idText.section(QLatin1Char('\n'), 0, 0);
    const auto separator = [](QChar c) { return IsColorTableSeparator(c.unicode()); };
    while (!id.isEmpty() && separator(id.back()))
        id.chop(1);
    qsizetype lead = 0;
    while (lead < id.size() && separator(id.at(lead)))
        ++lead;
    id.remove(0, lead);
    // " A \tB" trims to "A \tB" and is refused as IdHasBlank, while " A " trims to "A" and is
    // IdTooShort.
    if (id.size() < 2)
        return StoreResult::IdTooShort;
    if (std::any_of(id.cbegin(), id.cend(), separator))
        return StoreResult::IdHasBlank;

    CColorTable table;
    // A missing file fails to read but does not exist, so the store starts from an empty table and
    // creates the file.
    if (!table.Read(path) && QFileInfo::exists(path))
        return StoreResult::Unreadable;
    table.Store(id, color);

    if (!platform::WriteFileAtomically(path, table.Bytes()))
        return StoreResult::WriteFailed;
    return StoreResult::Stored;
}

}  // namespace board
