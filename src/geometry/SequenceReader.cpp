#include "geometry/SequenceReader.h"

#include <QFileInfo>
#include <algorithm>
#include <iterator>
#include <optional>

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

// The comments the stack editor's block writer puts on the lines that hold lengths: the
// ellipses of ellipse, two-ellipse and cone layers and the rectangles of patches.
bool EditorLengthComment(const QString& comment)
{
    static const char* const kComments[] = {"CDx,CDy,Sx,Sy", "CDx,CDy,Sx,Sy 2.Ellipse",
                                            "Bottom CDx,CDy,Sx,Sy", "y1,x1,y2,x2"};
    return std::any_of(std::begin(kComments), std::end(kComments),
                       [&](const char* c) { return comment == QLatin1String(c); });
}

// Whether a layer has a name the cone's slicing gives its slices ("Slice #:   1").
bool ConeSliceName(const QString& name)
{
    static const QLatin1String kPrefix("Slice #:");
    if (!name.startsWith(kPrefix))
        return false;
    const QString number = name.mid(kPrefix.size()).trimmed();
    return !number.isEmpty() &&
           std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); });
}

bool HoldsLengths(const CLayerData& layer)
{
    switch (layer.m_iType) {
    case CLayerData::ltEllipse:
    case CLayerData::ltTwoEllipses:
    case CLayerData::ltCone3D:
        return true;
    case CLayerData::ltPatch:
        return !layer.m_arrAreas.empty();  // background rectangles are made anew
    default:
        return false;
    }
}

// What the block on lines from to to (exclusive) holds its lengths in, by its comments and its
// name; nullopt for a block without lengths, whose kind does not matter.
std::optional<SequenceLengths> BlockLengths(const CTextFile& file, int from, int to,
                                            const CLayerData& layer)
{
    if (!HoldsLengths(layer))
        return std::nullopt;
    // The cone's slices are single ellipses; a cone layer's own block has a top ellipse of
    // that comment too, beside its bottom one.
    const bool slice = layer.m_iType == CLayerData::ltEllipse && !layer.m_bSecondEllipse;
    bool cone = false, editor = false;
    for (int l = from; l < to; ++l) {
        QString comment;
        file.GetLineComment(l, comment);
        comment = comment.trimmed();
        if (comment == QLatin1String("CDx,CDy,Sx,Sy Top") && slice)
            cone = true;
        else if (EditorLengthComment(comment))
            editor = true;
    }
    if (cone == editor)
        return SequenceLengths::Unknown;
    if (cone)
        return SequenceLengths::Micrometres;
    // The sequence editor writes its own comments but keeps every name and every number as
    // it read them: a cone's slice it saved again still holds µm, and still has its name.
    return slice && ConeSliceName(layer.m_strName) ? SequenceLengths::Micrometres
                                                   : SequenceLengths::Relative;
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
    // The count bounds the reading; the blocks themselves must be there. They are read as
    // relative first, and again with the periods once the comments say they hold µm.
    auto readBlocks = [&](float pX, float pY, int count, std::vector<CLayerData>& layers,
                          std::vector<int>& starts) {
        int line = 2;
        for (int k = 0; k < count; ++k) {
            CLayerData layer;
            starts.push_back(line);
            if (line >= file.GetLineCount() ||
                !layer.ReadBlock(&file, &line, TRUE, pX, pY, 0, CLayerData::dim2D))
                return false;
            layers.push_back(std::move(layer));
        }
        starts.push_back(line);
        return true;
    };
    std::vector<int> starts;
    out.whole = readBlocks(1.0f, 1.0f, n, out.layers, starts);
    bool micrometres = false, relative = false, unknown = false;
    for (size_t k = 0; k < out.layers.size(); ++k) {
        const std::optional<SequenceLengths> kind =
            BlockLengths(file, starts[k], starts[k + 1], out.layers[k]);
        micrometres = micrometres || kind == SequenceLengths::Micrometres;
        relative = relative || kind == SequenceLengths::Relative;
        unknown = unknown || kind == SequenceLengths::Unknown;
    }
    if (unknown || (micrometres && relative)) {
        out.lengths = SequenceLengths::Unknown;
    } else if (micrometres) {
        out.lengths = SequenceLengths::Micrometres;
        // The blocks that read before, so that a block's own message does not come twice.
        std::vector<CLayerData> layers;
        std::vector<int> again;
        readBlocks(periodX, periodY, static_cast<int>(out.layers.size()), layers, again);
        out.layers.swap(layers);
    }
    return out;
}

}  // namespace geometry
