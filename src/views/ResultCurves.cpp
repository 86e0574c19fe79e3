// Reading result files for the result graph.
#include "views/ResultCurves.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <cmath>
#include <new>

#include "model/FileText.h"
#include "model/MessageBox.h"
#include "platform/SafeFile.h"

namespace {

bool IsScanSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// One number as the C library's "%f" conversion reads it (leading white space skipped, an
// optional sign), in the "C" number format whatever the locale. Only finite values count.
bool ReadNumber(const char*& p, const char* end, float& value)
{
    while (p < end && IsScanSpace(*p))
        ++p;
    const char* start = p;
    if (p < end && *p == '+') {
        ++start;
        if (start < end && (*start == '-' || *start == '+'))
            return false;
    }
    double v = 0;
    const auto result = std::from_chars(start, end, v, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr == start)
        return false;
    value = static_cast<float>(v);
    if (!std::isfinite(value))
        return false;
    p = result.ptr;
    return true;
}

void Report(const QString& text, const QString& path)
{
    model::ShowError(text, path);
}

}  // namespace

bool ParseResultCurve(const QByteArray& bytes, std::vector<float>& xy)
{
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    // Room for a point per line at most, taken once: a vector that doubles as it grows would
    // hold up to three times the points for a moment, at ten million points more than the
    // file itself.
    const size_t lines = size_t(std::count(p, end, '\n')) + 1;
    xy.reserve(xy.size() + 2 * lines);
    while (p < end) {
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (eol == nullptr)
            eol = end;
        const char* lineEnd = eol;
        if (lineEnd > p && lineEnd[-1] == '\r')
            --lineEnd;
        const char* q = p;
        p = eol < end ? eol + 1 : end;
        if (lineEnd - q >= 2 && q[0] == '/' && q[1] == '/')
            continue;
        const char* r = q;
        while (r < lineEnd && (*r == ' ' || *r == '\t'))
            ++r;
        if (r == lineEnd)
            continue;
        float x = 0, y = 0;
        if (!ReadNumber(q, lineEnd, x) || !ReadNumber(q, lineEnd, y))
            return false;
        xy.push_back(x);
        xy.push_back(y);
    }
    return true;
}

std::vector<ResultCurve> ReadResultCurves(CResultFileList& list)
{
    std::vector<ResultCurve> curves;
    int count = list.GetResultFileCount();
    for (int i = 0; i < count;) {
        const QString path = list.GetResultFile(i);
        QFile file;
        bool dropped = false;
        try {
            ResultCurve curve;
            curve.path = path;
            platform::FileKind kind = platform::FileKind::Missing;
            if (!platform::OpenRegularFile(file, path, QIODevice::ReadOnly, &kind)) {
                Report(kind != platform::FileKind::Missing ? QStringLiteral("Error read file ")
                                                           : QStringLiteral("File not found: "),
                       path);
                dropped = true;
            } else {
                QByteArray bytes = file.readAll();
                model::CutToFileText(bytes, true);
                if (file.error() != QFileDevice::NoError || !ParseResultCurve(bytes, curve.xy)) {
                    Report(QStringLiteral("Error read file "), path);
                    dropped = true;
                }
            }
            if (!dropped && !curve.xy.empty())
                curves.push_back(std::move(curve));
        } catch (const std::bad_alloc&) {
            // The file stays listed and gives no curve.
            Report(QStringLiteral("Not enough memory!"), QString());
        }
        if (dropped) {
            list.RemoveResultFile(i);
            --count;
        } else {
            ++i;
        }
    }
    return curves;
}
