#include "model/ColorLookup.h"

#include <QFile>
#include <charconv>

namespace {

inline bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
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

}  // namespace

bool LookupMaterialColor(const QString& table, const QString& id, platform::COLORREF* color)
{
    const QByteArray wanted = id.toUtf8();
    if (wanted.isEmpty())
        return false;
    QFile file(table);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // One entry per line, so that a damaged entry (a long identifier, a colour that is not a
    // number, a missing colour) costs only its own line.
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        const char* p = line.constData();
        const char* end = p + line.size();
        if (end > p && end[-1] == '\n')
            --end;
        if (NextToken(p, end) != wanted)
            continue;
        const QByteArray number = NextToken(p, end);
        int value = 0;
        const char* b = number.constData();
        const char* e = b + number.size();
        if (e - b > 1 && *b == '+' && b[1] != '-')
            ++b;
        const auto r = std::from_chars(b, e, value);
        if (number.isEmpty() || r.ec != std::errc() || r.ptr != e)
            continue;
        *color = static_cast<platform::COLORREF>(value);
        return true;
    }
    return false;
}
