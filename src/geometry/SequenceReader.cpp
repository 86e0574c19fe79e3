#include "geometry/SequenceReader.h"

#include <QFileInfo>
#include <algorithm>

#include "model/RefractionData.h"
#include "model/TextFile.h"

namespace geometry {

namespace {

// The text between the first pair of single quotes of a comment.
QString QuotedId(const QString& comment)
{
    const int a = comment.indexOf(QLatin1Char('\''));
    if (a < 0)
        return {};
    const int b = comment.indexOf(QLatin1Char('\''), a + 1);
    return b < 0 ? QString() : comment.mid(a + 1, b - a - 1);
}

// The material of the index block whose type stands on line l.
SequenceMaterial MaterialAt(const CTextFile& file, int l)
{
    SequenceMaterial m;
    file.ReadValue(l, valInt, &m.indexType);
    QString comment;
    file.GetLineComment(l, comment);
    m.id = QuotedId(comment);
    if (m.indexType == CRefractionData::riFile && !file.ReadValue(l + 1, valString, &m.nkFile))
        file.GetLine(l + 1, m.nkFile);
    return m;
}

}  // namespace

SequenceContents ReadSequenceFile(const QString& path)
{
    SequenceContents out;
    // A new sequence layer names "sequence.seq" before the user has made it: nothing to draw
    // yet, and nothing to say until the user acts on the file.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return out;
    CTextFile file(path, CTextFile::modeRead);
    int n = 0;
    if (!file.ReadValue(1, valInt, &n))
        return out;
    int line = 2;
    for (int e = 0; e < n && line < file.GetLineCount(); ++e) {
        int kind = 0;
        if (!file.ReadValue(line++, valInt, &kind))
            break;
        SequenceEntry entry;
        if (kind == 4) {
            int m = 0;
            if (!file.ReadValue(line++, valInt, &m))
                break;
            bool whole = true;
            for (int k = 0; k < m && whole; ++k) {
                float x = 0;
                whole = line + 2 < file.GetLineCount() && file.ReadValue(line + 2, valFloat, &x);
                if (whole)
                    entry.segments.push_back({MaterialAt(file, line), x});
                line += 3;
            }
            if (!whole || !file.ReadValue(line++, valFloat, &entry.height))
                break;
        } else if (kind == 1) {
            entry.slice = false;
            entry.film = MaterialAt(file, line);
            if (!file.ReadValue(line + 2, valFloat, &entry.height))
                break;
            line += 3;
        } else {
            out.otherKind = true;
            break;
        }
        out.entries.push_back(std::move(entry));
    }
    out.whole = out.entries.size() == static_cast<size_t>(std::max(n, 0));
    return out;
}

SequenceLayers ReadSequenceLayers(const QString& path, float periodX, float periodY)
{
    SequenceLayers out;
    if (path.isEmpty() || !QFileInfo::exists(path))
        return out;
    CTextFile file(path, CTextFile::modeRead);
    QString header;
    int n = 0;
    if (!file.ReadValue(0, valString, &header) || header != QLatin1String("2D_Stack_Sequence") ||
        !file.ReadValue(1, valInt, &n) || n < 0)
        return out;
    // The count bounds the reading; the blocks themselves must be there.
    int line = 2;
    for (int k = 0; k < n; ++k) {
        CLayerData layer;
        if (line >= file.GetLineCount() ||
            !layer.ReadBlock(&file, &line, TRUE, periodX, periodY, 0, CLayerData::dim2D))
            return out;
        out.layers.push_back(std::move(layer));
    }
    out.whole = true;
    return out;
}

}  // namespace geometry
