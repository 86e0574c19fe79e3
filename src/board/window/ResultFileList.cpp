#include "board/window/ResultFileList.h"

#include <algorithm>

namespace board {

ResultFileList::AddResult ResultFileList::Add(const QStringList& chosen)
{
    AddResult result;
    for (const QString& path : chosen) {
        if (IsFull())
            break;
        result.taken.append(path);
        if (m_files.contains(path, Qt::CaseSensitive))
            continue;
        m_files.append(path);
        ++result.added;
    }
    return result;
}

void ResultFileList::Remove(const QList<int>& rows)
{
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
        if (*it >= 0 && *it < Count())
            m_files.removeAt(*it);
}

QString ResultFileList::CountText() const
{
    return QStringLiteral("%1 File(s)").arg(Count());
}

QString ResultFileList::BaseName(const QString& path)
{
    const int sep = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = path.mid(sep + 1);
    const int n = static_cast<int>(name.size());
    auto isRT = [](QChar c) { return c == QLatin1Char('r') || c == QLatin1Char('t'); };
    auto isEM = [](QChar c) { return c == QLatin1Char('e') || c == QLatin1Char('m'); };
    int ext = 0;  // length of the extension with its point
    if (n >= 3 && name[n - 3] == QLatin1Char('.') && isRT(name[n - 2]) && isEM(name[n - 1]))
        ext = 3;
    else if (n >= 4 && name[n - 4] == QLatin1Char('.') && isRT(name[n - 3]) && isEM(name[n - 2]))
        ext = 4;
    if (ext == 0)
        return path;
    const int stem = n - ext;
    // The two characters before the extension go with it; a name too short to have them
    // loses only its extension, so the base always keeps part of the file name.
    const int cut = stem > 2 ? ext + 2 : (stem > 0 ? ext : 0);
    return path.left(path.size() - cut);
}

}  // namespace board
