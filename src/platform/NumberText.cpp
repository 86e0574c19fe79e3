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

// QString::asprintf formats with the "C" conventions whatever the locale.
QString FormatFixed(double value, int decimals)
{
    return QString::asprintf("%.*f", decimals, value);
}

QString FormatFixed(double value, int width, int decimals)
{
    return QString::asprintf("%*.*f", width, decimals, value);
}

QString FormatGeneral(double value, int significant)
{
    return QString::asprintf("%.*g", significant, value);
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
