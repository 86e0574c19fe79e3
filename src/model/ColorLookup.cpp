#include "model/ColorLookup.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <charconv>

#include "model/FileText.h"
#include "model/MessageBox.h"
#include "platform/SafeFile.h"

namespace {

inline bool IsBlank(char c)
{
    return IsColorTableSeparator(static_cast<unsigned char>(c));
}

// The next whitespace-separated token of [p, end); p is moved past it.
QByteArray NextToken(const char*& p, const char* end)
{
    while (p < end && IsBlank(*p))
        ++p;
    const char* b = p;
    while (p < end && !IsBlank(*p))
        ++p;
    return QByteArray::fromRawData(b, p - b);
}

// Whether an identifier of the table is the material's: the same bytes, or the same text (a
// table or a stack written on Windows holds its letters beyond ASCII in the code page).
bool SameId(const QByteArray& tableId, const QByteArray& wantedBytes, const QString& wanted)
{
    if (tableId == wantedBytes)
        return true;
    const bool ascii = std::all_of(tableId.cbegin(), tableId.cend(), [](char c) { return (c & 0x80) == 0; });
    return !ascii && model::DecodeFileText(tableId) == wanted;
}

}  // namespace

bool IsColorTableSeparator(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\r' || c == U'\v' || c == U'\f';
}

bool ColorTableReadable(const QString& table)
{
    if (platform::IsReadableFile(table))
        return true;
    // A relative name is looked for in the current folder: the message says which.
    if (platform::KindOfFile(table) == platform::FileKind::Missing)
        model::ShowError(QStringLiteral("Color Table File does not exist\n"),
                         QFileInfo(table).absoluteFilePath() +
                             QStringLiteral("\n\nChoose the colour table in General Settings."));
    else
        model::ShowError(QStringLiteral("Invalid Color Table File\n"), table);
    return false;
}

bool ParseColorTableLine(const QByteArray& line, ColorTableLine* entry)
{
    const char* const begin = line.constData();
    const char* p = begin;
    const char* end = begin + line.size();
    const QByteArray id = NextToken(p, end);
    if (id.isEmpty())
        return false;
    const QByteArray number = NextToken(p, end);
    const char* b = number.constData();
    const char* e = b + number.size();
    if (e - b > 1 && *b == '+' && b[1] != '-')
        ++b;
    int value = 0;
    const auto r = std::from_chars(b, e, value);
    if (number.isEmpty() || r.ec != std::errc() || r.ptr != e)
        return false;
    entry->id = QByteArray(id.constData(), id.size());
    entry->color = static_cast<platform::COLORREF>(value);
    entry->rest = p - begin;
    return true;
}

bool LookupMaterialColor(const QString& table, const QString& id, platform::COLORREF* color)
{
    const QByteArray wanted = id.toUtf8();
    if (wanted.isEmpty())
        return false;
    QFile file;
    if (!platform::OpenRegularFile(file, table, QIODevice::ReadOnly))
        return false;
    // One entry per line, so that a damaged entry (a long identifier, a colour that is not a
    // number, a missing colour) costs only its own line.
    for (bool first = true, ended = false; !ended && !file.atEnd(); first = false) {
        QByteArray line = file.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        ended = model::CutToFileText(line, first);
        ColorTableLine entry;
        if (ParseColorTableLine(line, &entry) && SameId(entry.id, wanted, id)) {
            *color = entry.color;
            return true;
        }
    }
    return false;
}
