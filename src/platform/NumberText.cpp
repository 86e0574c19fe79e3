#include "platform/NumberText.h"

#include <charconv>
#include <cmath>
#include <type_traits>

namespace platform {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The whole text (but for surrounding white space and a leading "+") as one number.
// std::from_chars never looks at the locale.
template <typename T>
bool ParseWhole(const QString& text, T* value)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    if (first < last && *first == '+')
        ++first;
    T v = 0;
    const auto result = std::from_chars(first, last, v);
    if (result.ec != std::errc() || result.ptr != last)
        return false;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(v))
            return false;
    }
    *value = v;
    return true;
}

}  // namespace

// std::to_chars never looks at the locale and rounds as the C library's printf does (an exact
// half goes to the even digit: 0.0703125 is "0.070312"), the same bytes the control files get.
void AppendFixed(QByteArray& out, double value, int decimals, int width)
{
    // Fixed notation of a double can run to 309 digits before the point.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed,
                                 decimals < 0 ? 6 : decimals);
    const int len = static_cast<int>(r.ptr - buf);
    if (len < width)
        out.append(width - len, ' ');
    out.append(buf, len);
}

QString FormatFixed(double value, int decimals)
{
    return FormatFixed(value, 0, decimals);
}

QString FormatFixed(double value, int width, int decimals)
{
    QByteArray out;
    AppendFixed(out, value, decimals, width);
    return QString::fromLatin1(out);
}

QString FormatGeneral(double value, int significant)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general,
                                 significant < 1 ? 1 : significant);
    return QString::fromLatin1(buf, static_cast<int>(r.ptr - buf));
}

bool ScanDouble(const QString& text, double* value)
{
    const QByteArray bytes = text.toLatin1();
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    while (first < last && IsBlank(*first))
        ++first;
    if (first < last && *first == '+')
        ++first;
    double v = 0.0;
    const auto result = std::from_chars(first, last, v, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

bool ParseWholeDouble(const QString& text, double* value)
{
    return ParseWhole(text, value);
}

bool ParseWholeInt(const QString& text, int* value)
{
    return ParseWhole(text, value);
}

bool ParseWholeInt(const QString& text, int* value, int min, int max)
{
    int v = 0;
    if (!ParseWhole(text, &v) || v < min || v > max)
        return false;
    *value = v;
    return true;
}

}  // namespace platform
