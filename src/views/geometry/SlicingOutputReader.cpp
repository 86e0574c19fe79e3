#include "views/geometry/SlicingOutputReader.h"

#include <QList>
#include <locale>
#include <sstream>

#include "platform/SafeFile.h"

namespace geometry {

namespace {

// A number at the start of a line, in the "C" format whatever the user's locale; 0 when the
// line starts with none.
template <typename T>
T Leading(const QByteArray& text)
{
    std::istringstream in(text.toStdString());
    in.imbue(std::locale::classic());
    T value = 0;
    if (!(in >> value))
        return 0;
    return value;
}

}  // namespace

std::vector<SlicedSlice> ReadSlicingOutput(const QString& path)
{
    std::vector<SlicedSlice> slices;
    // Only a regular file: a pipe in its place is not waited on.
    QByteArray bytes;
    if (!platform::ReadRegularFile(path, &bytes))
        return slices;
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& l : lines)
        if (l.endsWith('\r'))
            l.chop(1);

    int at = 1;
    auto next = [&](QByteArray& out) {
        if (at >= lines.size())
            return false;
        out = lines[at++];
        return true;
    };
    QByteArray line;
    if (!next(line))
        return slices;
    const long long n = Leading<long long>(line);
    for (long long s = 0; s < n; ++s) {
        while (at < lines.size() && lines[at].trimmed().isEmpty())
            ++at;
        QByteArray head, count;
        if (!next(head) || !next(count))
            break;
        const long long m = Leading<long long>(count);
        SlicedSlice slice;
        bool whole = true;
        for (long long k = 0; k < m && whole; ++k) {
            QByteArray unused, material, x;
            whole = next(unused) && next(material) && next(x);
            if (whole)
                slice.segments.push_back({material.trimmed(), float(Leading<double>(x))});
        }
        QByteArray d;
        if (!whole || !next(d))
            break;
        slice.height = float(Leading<double>(d));
        slices.push_back(std::move(slice));
    }
    return slices;
}

}  // namespace geometry
