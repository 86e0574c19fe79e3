#include "views/StackCrossSection.h"

#include <algorithm>

#include "model/ColorLookup.h"
#include "model/LayerData.h"
#include "model/MessageBox.h"
#include "model/NkFile.h"
#include "model/TextFile.h"
#include "platform/MessageBox.h"
#include "views/DgmCtrl.h"
#include "geometry/Palette.h"
#include "geometry/ProfileGeometry.h"
#include "geometry/SequenceReader.h"
#include "geometry/SlicingOutputReader.h"

using platform::COLORREF;

namespace {

using geometry::InterfaceShape;
using geometry::SliceRect;

constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kUndrawn = 0xD8D8D8;   // light grey under the hatch of a marked band

// Fallback entry k: the palette without its black, numbers past its end starting over.
COLORREF Fallback(int k)
{
    return g_crPalette16[1 + (k < 0 ? 0 : k % 15)];
}

class Collector {
public:
    Collector(CrossSectionChart& out, const QString& table) : m_out(out), m_table(table) {}

    void Add(float x1, float y1, float x2, float y2, COLORREF color)
    {
        m_out.rects.insert(m_out.rects.end(), {x1, y1, x2, y2});
        m_out.colors.push_back(color);
    }

    // The rectangles of one slice, each in the colour of its segment (the fallback when the
    // slice has none).
    void AddSlice(const std::vector<SliceRect>& rects, const std::vector<COLORREF>& colors,
                  COLORREF fallback)
    {
        for (const SliceRect& r : rects)
            Add(r.x1, r.y1, r.x2, r.y2,
                size_t(r.segment) < colors.size() ? colors[size_t(r.segment)] : fallback);
    }

    // A part of the stack the picture cannot show: a grey band, hatched and named, so that
    // what lies above it still stands at its height and the gap is plain to see.
    void Mark(float x1, float y1, float x2, float y2, const QString& name)
    {
        if (!(y1 > y2))
            return;
        Add(x1, y1, x2, y2, kUndrawn);
        Note(x1, y1, x2, y2, name);
    }
    // The hatch and name alone, over rectangles drawn already.
    void Note(float x1, float y1, float x2, float y2, const QString& name)
    {
        if (y1 > y2)
            m_out.notes.push_back({x1, y1, x2, y2, name});
    }

    COLORREF Color(const QString& id, COLORREF fallback) const
    {
        COLORREF c = fallback;
        return Lookup(id, &c) ? c : fallback;
    }
    // The colour the table gives the material; false when it gives none.
    bool Lookup(const QString& id, COLORREF* color) const
    {
        return !id.isEmpty() && LookupMaterialColor(m_table, id, color);
    }

private:
    CrossSectionChart& m_out;
    QString m_table;
};

// The identifier an n&k file gives itself on a first line "color:<id>"; empty otherwise.
QString NkFileColorId(const QString& path)
{
    if (path.isEmpty())
        return {};
    NkTable nk;
    if (!ReadNkFile(path, NkRead::Header, &nk))
        return {};
    return NkMaterialId(nk.header).trimmed();
}

// The material of an RCWA area: a file input may name its colour in its n&k file.
QString AreaMaterial(const CRefractionData& area)
{
    if (area.m_iType == CRefractionData::riFile) {
        const QString id = NkFileColorId(area.m_pathIndexFile);
        if (!id.isEmpty())
            return id;
    }
    return area.m_strMaterialID;
}

// The material of a sequence segment or film: an n&k file may name it, else the identifier
// quoted in the index block.
QString SequenceMaterialId(const geometry::SequenceMaterial& m, const QString& nkFile)
{
    if (m.indexType == CRefractionData::riFile) {
        const QString named = NkFileColorId(nkFile);
        if (!named.isEmpty())
            return named;
    }
    return m.id;
}

// The colours of media that the colour table does not give: each medium takes the next
// fallback entry where it first comes, and keeps it wherever it comes again, so that one
// medium shows as one colour and different media as different ones (the profile slicer
// repeats a medium in every slice it crosses; a patch may lie in its layer's own medium). A
// medium without an identifier cannot be told from another: it goes by where it stands
// (anonymous, unique to it).
class MediumFallbacks {
public:
    // The first medium without a colour takes fallback entry first, the next first + 1, ...
    explicit MediumFallbacks(const Collector& c, int first = 0) : m_c(c), m_first(first) {}

    COLORREF Color(const QString& id, const QString& anonymous)
    {
        COLORREF color = 0;
        if (m_c.Lookup(id, &color))
            return color;
        const QString key = id.isEmpty() ? QLatin1Char('\n') + anonymous : id;
        auto at = std::find(m_keys.begin(), m_keys.end(), key);
        if (at == m_keys.end())
            at = m_keys.insert(m_keys.end(), key);
        return Fallback(m_first + static_cast<int>(at - m_keys.begin()));
    }
    COLORREF Color(const QString& id, size_t entry) { return Color(id, QString::number(entry)); }

private:
    const Collector& m_c;
    int m_first;
    std::vector<QString> m_keys;
};

// The fallback entry of a profile's first medium without a colour: blue.
constexpr int kProfileFallback = 10;
static_assert(g_crPalette16[1 + kProfileFallback] == kBlue);

// Profiles as 500 slices per segment: the part below the profile in medium 2 and the part
// above it in medium 1, each in its own colour unless they are one medium.
void ProfileLayer(Collector& c, const CLayerData& layer, float z0, float p)
{
    const float t = layer.m_flThickness;
    MediumFallbacks media(c, kProfileFallback);
    const COLORREF above = media.Color(layer.m_medium1.m_strMaterialID, QStringLiteral("1"));
    const COLORREF below = media.Color(layer.m_medium2.m_strMaterialID, QStringLiteral("2"));
    const auto slices = layer.m_iType == CLayerData::ltRFSinus
                            ? geometry::SineSlices(layer.m_flX0)
                            : geometry::PolygonSlices(
                                  geometry::NormalisedPolygon(layer.m_arrPoints));
    for (const geometry::ProfileSlice& s : slices) {
        const float h = s.height * t + z0;
        c.Add(s.xa * p, h, s.xb * p, z0, below);
        c.Add(s.xa * p, z0 + t, s.xb * p, h, above);
    }
}

void DiscreteLayer(Collector& c, const CLayerData& layer, float z0, float p)
{
    const float top = z0 + layer.m_flThickness;
    const float t = layer.m_flThickness;
    float xs = 0.0f;
    COLORREF first = Fallback(0);
    for (size_t k = 0; k < layer.m_arrAreas.size(); ++k) {
        const CRefractionData& area = layer.m_arrAreas[k];
        const COLORREF color = c.Color(AreaMaterial(area), Fallback(static_cast<int>(k)));
        if (k == 0)
            first = color;
        const float x = area.m_flXPos;
        if (x > 0.0f) {
            c.Add(xs * p, top, x * p, top - t, color);
            xs = x;
        }
    }
    c.Add(xs * p, top, p, top - t, first);
}

void GradientLayer(Collector& c, const CLayerData& layer, float z0, float p)
{
    const float top = z0 + layer.m_flThickness;
    for (int k = 0; k < 8; ++k)
        c.Add(k * p / 8, top, (k + 1) * p / 8, top - layer.m_flThickness,
              platform::RGB(0, 30 * k, 255));
}

// What a layer drawn from a file gave: the height of what was drawn and whether the file
// read whole.
struct FileLayer {
    float height = 0.0f;
    bool whole = false;
};

// The slicing program's output.
FileLayer SlicingLayer(Collector& c, const CLayerData& layer, float z0, float p)
{
    const geometry::SlicingOutput output = geometry::ReadSlicingOutput(layer.m_pathSequenceFile);
    if (output.slices.empty())
        return {};
    // A segment is medium 1 when its index block is medium 1's; every other one is medium 2.
    // (Which side the first segment of a slice lies on says nothing: a profile may reach x = 0
    // at its top.)
    QString description1;
    layer.m_medium1.GetValueDescription(description1);
    const COLORREF medium1 = c.Color(layer.m_medium1.m_strMaterialID, kBlue);
    const COLORREF medium2 = c.Color(layer.m_medium2.m_strMaterialID, kRed);
    const float t = layer.m_flThickness;
    float z = z0;
    for (const geometry::SlicedSlice& slice : output.slices) {
        std::vector<float> edges;
        std::vector<COLORREF> colors;
        for (const geometry::SlicedSegment& seg : slice.segments) {
            QString description;
            seg.medium.GetValueDescription(description);
            edges.push_back(seg.right);
            colors.push_back(description == description1 ? medium1 : medium2);
        }
        const float h = slice.height * t;
        c.AddSlice(geometry::SliceRectangles(edges, z, h, p, false), colors, medium2);
        z += h;
    }
    return {z - z0, output.opened && output.failedLine < 0 && !output.badSliceId};
}

// A sequence layer's file of RCWA slices and thin films (also the profile slicer's output of
// a multi-layer slicing layer).
FileLayer SequenceLayer(Collector& c, const CLayerData& layer, float z0, float p)
{
    const geometry::SequenceContents seq = geometry::ReadSequenceFile(layer.m_pathSequenceFile);
    const float t = layer.m_flThickness;
    MediumFallbacks media(c);
    float z = z0;
    for (size_t e = 0; e < seq.entries.size(); ++e) {
        const geometry::SequenceEntry& entry = seq.entries[e];
        const float h = entry.height * t;
        if (entry.slice) {
            std::vector<float> edges;
            std::vector<COLORREF> colors;
            for (const geometry::SequenceSegment& seg : entry.segments) {
                edges.push_back(seg.right);
                colors.push_back(
                    media.Color(SequenceMaterialId(seg.material, seg.material.nkFile), e));
            }
            // A slice without segments is one band of its entry's colour.
            c.AddSlice(geometry::SliceRectangles(edges, z, h, p, true), colors,
                       colors.empty() ? media.Color(QString(), e) : COLORREF(0));
        } else {
            // A film's n&k file is the one of the layer's area with the entry's number.
            const QString nk = e < layer.m_arrAreas.size() ? layer.m_arrAreas[e].m_pathIndexFile
                                                           : QString();
            c.Add(0, z + h, p, z, media.Color(SequenceMaterialId(entry.film, nk), e));
        }
        z += h;
    }
    if (seq.otherKind)
        model::ShowError(QStringLiteral("cross section plot only implemented for sequences "
                                        "containing RCWA-slice or thin film layer"));
    return {z - z0, seq.whole};
}

// A layer drawn from its file rises by the heights the file gives. A file that is missing or
// stops early leaves the rest of the layer's thickness as a marked band; the layer then
// rises by at least its thickness, so that the layers above stand where the stack puts them.
float FinishFileLayer(Collector& c, const CLayerData& layer, float z0, float p, FileLayer drawn)
{
    if (drawn.whole)
        return drawn.height;
    c.Mark(0, z0 + layer.m_flThickness, p, z0 + drawn.height, layer.m_strName);
    return std::max(drawn.height, layer.m_flThickness);
}

void Stack1D(Collector& c, const CrossSectionStack& s, float& z0)
{
    const float p = s.periodX;
    int i = 0;
    for (auto it = s.layers.rbegin(); it != s.layers.rend(); ++it, ++i) {
        const CLayerData& layer = **it;
        const float t = layer.m_flThickness;
        switch (layer.m_iType) {
        case CLayerData::ltThinFilm:
            c.Add(0, z0 + t, p, z0, c.Color(layer.m_medium1.m_strMaterialID, Fallback(i)));
            z0 += t;
            break;
        case CLayerData::ltRFPolygon:
        case CLayerData::ltRFSinus:
            ProfileLayer(c, layer, z0, p);
            z0 += t;
            break;
        case CLayerData::ltRCWADiscrete:
            DiscreteLayer(c, layer, z0, p);
            z0 += t;
            break;
        case CLayerData::ltRCWAGradient:
            GradientLayer(c, layer, z0, p);
            z0 += t;
            break;
        case CLayerData::ltSlicingPolygon:
        case CLayerData::ltSlicingFourier:
            z0 += FinishFileLayer(c, layer, z0, p, SlicingLayer(c, layer, z0, p));
            break;
        case CLayerData::ltSequence:
        case CLayerData::ltMultiSlice:
            z0 += FinishFileLayer(c, layer, z0, p, SequenceLayer(c, layer, z0, p));
            break;
        default:
            c.Mark(0, z0 + t, p, z0, layer.m_strName);
            z0 += t;
            break;
        }
    }
}

InterfaceShape ShapeOf(const CLayerData& layer)
{
    InterfaceShape s;
    if (layer.m_iType == CLayerData::ltRFPolygon) {
        s.kind = InterfaceShape::polygon;
        s.points = geometry::NormalisedPolygon(layer.m_arrPoints);
    } else if (layer.m_iType == CLayerData::ltRFSinus) {
        s.kind = InterfaceShape::sine;
        s.x0 = layer.m_flX0;
    }
    return s;
}

bool IsProfile(const CLayerData& l)
{
    return l.m_iType == CLayerData::ltRFPolygon || l.m_iType == CLayerData::ltRFSinus;
}

// One interface of a C-method stack: its shape scaled by its depth, and how far the interface
// above lies from it.
struct Interface {
    const CLayerData* layer;
    InterfaceShape shape;
    float depth;   // the shape's height
    float rise;    // distance to the interface above
    bool marked = false;  // a row the picture cannot show: a plane, its region a marked band
    bool Flat() const { return shape.kind == InterfaceShape::flat; }
    float At(float x) const { return shape.At(x) * depth; }
};

// The rows as interfaces from the bottom up. A profile's own length is its depth, and the
// distance to the interface above is a field of its own; a plane, and a layer parallel to the
// interface above it (the previous one in the list), hold only that distance, as their
// thickness. A parallel layer takes the shape and depth of the interface it follows; with
// none above it, it is a plane. A row of another type (a sequence) is taken as a plane whose
// region, as thick as the row, is marked: the picture cannot show it, but what lies above
// still stands at its height.
std::vector<Interface> CMethodInterfaces(const std::vector<const CLayerData*>& layers)
{
    std::vector<Interface> rows;
    for (const CLayerData* layer : layers) {
        if (layer->m_iType == CLayerData::ltThinFilm) {
            rows.push_back({layer, {}, 0.0f, layer->m_flThickness});
        } else if (IsProfile(*layer)) {
            rows.push_back({layer, ShapeOf(*layer), layer->m_flThickness, layer->m_flDistance});
        } else if (layer->m_iType == CLayerData::ltCParallel) {
            Interface row{layer, {}, 0.0f, layer->m_flThickness};
            if (!rows.empty()) {
                row.shape = rows.back().shape;
                row.depth = rows.back().depth;
            }
            rows.push_back(std::move(row));
        } else {
            rows.push_back({layer, {}, 0.0f, layer->m_flThickness, true});
        }
    }
    std::reverse(rows.begin(), rows.end());
    return rows;
}

void StackCMethod(Collector& c, const CrossSectionStack& s, float& z0, COLORREF substrate)
{
    const float p = s.periodX;
    const std::vector<Interface> rows = CMethodInterfaces(s.layers);
    if (rows.empty())
        return;

    // The substrate up to the bottom interface.
    const Interface& bottom = rows.front();
    if (!bottom.Flat()) {
        const std::vector<float> grid = geometry::SliceGrid(bottom.shape, nullptr);
        for (size_t k = 0; k + 1 < grid.size(); ++k) {
            const float xc = (grid[k] + grid[k + 1]) / 2;
            c.Add(grid[k] * p, bottom.At(xc), grid[k + 1] * p, 0, substrate);
        }
    }

    // Region by region: from each interface up to the one above it, in its medium 1.
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        const Interface& lower = rows[i];
        const Interface& upper = rows[i + 1];
        const COLORREF color =
            lower.marked ? kUndrawn
                         : c.Color(lower.layer->m_medium1.m_strMaterialID, Fallback(int(i) + 1));
        const float zUpper = z0 + lower.rise;
        if (lower.Flat() && upper.Flat()) {
            c.Add(0, zUpper, p, z0, color);
        } else {
            const std::vector<float> grid = lower.Flat()
                                                ? geometry::SliceGrid(upper.shape, nullptr)
                                                : geometry::SliceGrid(lower.shape, &upper.shape);
            for (size_t k = 0; k + 1 < grid.size(); ++k) {
                const float xc = (grid[k] + grid[k + 1]) / 2;
                c.Add(grid[k] * p, zUpper + upper.At(xc), grid[k + 1] * p, z0 + lower.At(xc),
                      color);
                // A marked region reaches up to the profile above: hatched all the way, so
                // that no part of it looks like a plain grey medium.
                if (lower.marked)
                    c.Note(grid[k] * p, zUpper + upper.At(xc), grid[k + 1] * p, z0, QString());
            }
        }
        // The name over the row's own band.
        if (lower.marked)
            c.Note(0, zUpper, p, z0, lower.layer->m_strName);
        z0 += lower.rise;
    }
    // The top interface's peaks belong to the stack too: the arrows start above them. A
    // marked row on top has no interface above it: it shows as its own band.
    const Interface& top = rows.back();
    if (top.marked) {
        c.Mark(0, z0 + top.rise, p, z0, top.layer->m_strName);
        z0 += top.rise;
    } else if (!top.Flat()) {
        z0 += top.depth;
    }
}

bool IsCutLayer(int type)
{
    return type == CLayerData::ltEllipse || type == CLayerData::ltTwoEllipses ||
           type == CLayerData::ltCone3D || type == CLayerData::ltFill2D;
}

// A sequence file may name itself, or another that names it back: deeper than this, a layer
// is marked instead of read again.
constexpr int kMaxSequenceDepth = 8;

// One 2D layer cut along the line, drawn from z up to z + h (its thickness, or its share of a
// sequence layer); media gives the colours of its media that the table does not give, its
// medium 1 first, and where tells its media without an identifier from others. A layer the
// cut cannot show is a marked band of that height.
void Layer2D(Collector& c, const CrossSectionStack& s, const CLayerData& layer, float z, float h,
             MediumFallbacks& media, const QString& where, int depth)
{
    // Everything along the cut is scaled by the period of that axis.
    const float p = s.cutAlongY ? s.periodY : s.periodX;
    const float cut = s.cutPosition;
    const COLORREF background = media.Color(layer.m_medium1.m_strMaterialID, where);
    if (layer.m_iType == CLayerData::ltThinFilm) {
        c.Add(0, z + h, p, z, background);
    } else if (IsCutLayer(layer.m_iType) && s.cutLayer) {
        // Each band at its share of the height, its runs along the cut; a cut that gives
        // nothing at all (a fill layer without its file) is marked.
        const std::vector<CutBand> bands = s.cutLayer(layer, cut, s.cutAlongY);
        if (std::all_of(bands.begin(), bands.end(),
                        [](const CutBand& b) { return b.runs.empty(); })) {
            c.Mark(0, z + h, p, z, layer.m_strName);
            return;
        }
        for (const CutBand& band : bands) {
            const float bh = band.height * h;
            for (const CutRun& run : band.runs)
                c.Add(run.from * p, z + bh, run.to * p, z, c.Color(run.material, run.fallback));
            z += bh;
        }
    } else if (layer.m_iType == CLayerData::ltPatch) {
        struct Cut {
            float start, end;
            COLORREF color;
        };
        std::vector<Cut> kept;
        for (size_t k = 0; k < layer.m_arrAreas.size(); ++k) {
            const CRefractionData& patch = layer.m_arrAreas[k];
            const float lo = s.cutAlongY ? patch.m_flX1 : patch.m_flY2;
            const float hi = s.cutAlongY ? patch.m_flX2 : patch.m_flY1;
            if (cut < lo || cut > hi)
                continue;
            const Cut piece{s.cutAlongY ? patch.m_flY2 : patch.m_flX1,
                            s.cutAlongY ? patch.m_flY1 : patch.m_flX2,
                            media.Color(patch.m_strMaterialID,
                                        where + QStringLiteral("/%1").arg(k))};
            auto at = std::find_if(kept.begin(), kept.end(),
                                   [&](const Cut& k) { return k.start >= piece.start; });
            kept.insert(at, piece);
        }
        for (const Cut& k : kept)
            c.Add(k.start * p, z + h, k.end * p, z, k.color);
        // The gaps between them in the layer's background; overlapping patches leave none.
        float from = 0.0f;
        for (const Cut& k : kept) {
            if (k.start > from)
                c.Add(from * p, z + h, k.start * p, z, background);
            from = std::max(from, k.end);
        }
        if (from < 1.0f)
            c.Add(from * p, z + h, p, z, background);
    } else if (layer.m_iType == CLayerData::ltSequence && depth < kMaxSequenceDepth) {
        // The file's layers one above the other, each cut as a layer of its own, each taking
        // its share of the file's whole thickness: a cone's slices give their heights in µm,
        // a saved sequence fractions of 1, and either way the layer is as thick as the stack
        // says. Their lengths are µm in a cone's file and relative in a saved sequence; the
        // reader tells which. A file that does not read whole is marked, and so is one whose
        // lengths could be either: drawn at a guessed size it would show a wrong picture.
        const geometry::SequenceLayers seq =
            geometry::ReadSequenceLayers(layer.m_pathSequenceFile, s.periodX, s.periodY);
        float total = 0.0f;
        for (const CLayerData& l : seq.layers)
            total += std::max(l.m_flThickness, 0.0f);
        if (seq.whole && total > 0.0f && seq.lengths == geometry::SequenceLengths::Unknown) {
            c.Mark(0, z + h, p, z,
                   layer.m_strName + QStringLiteral(" (lengths in \u00B5m or relative?)"));
            return;
        }
        if (!seq.whole || !(total > 0.0f)) {
            c.Mark(0, z + h, p, z, layer.m_strName);
            return;
        }
        // The layers of one medium share its colour, as in a 1D sequence.
        MediumFallbacks fileMedia(c);
        for (size_t e = 0; e < seq.layers.size(); ++e) {
            const float share = std::max(seq.layers[e].m_flThickness, 0.0f) / total * h;
            Layer2D(c, s, seq.layers[e], z, share, fileMedia, QString::number(e), depth + 1);
            z += share;
        }
    } else {
        // A 1D type placed in a 2D stack, a sequence too deep, a cut without the editor's
        // cutter.
        c.Mark(0, z + h, p, z, layer.m_strName);
    }
}

// The layers from the bottom up, each raising the stack by its thickness (a cone: its height)
// whatever the cut meets.
void Stack2D(Collector& c, const CrossSectionStack& s, float& z0)
{
    int i = 0;
    for (auto it = s.layers.rbegin(); it != s.layers.rend(); ++it, ++i) {
        const CLayerData& layer = **it;
        // Medium 1 takes fallback entry i, as a film there does; other media the entries after.
        MediumFallbacks media(c, i);
        Layer2D(c, s, layer, z0, layer.m_flThickness, media, QString(), 0);
        z0 += layer.m_flThickness;
    }
}

}  // namespace

CrossSectionChart BuildCrossSection(const CrossSectionStack& s)
{
    CrossSectionChart out;
    Collector c(out, s.colorTable);
    const COLORREF substrate = c.Color(s.substrateId, 0x000000);
    float z0 = 0.0f;
    if (s.method == model::Method::CMethod1D)
        StackCMethod(c, s, z0, substrate);
    else if (s.method == model::Method::TwoD)
        Stack2D(c, s, z0);
    else
        Stack1D(c, s, z0);

    const bool alongY = s.method == model::Method::TwoD && s.cutAlongY;
    const float p = alongY ? s.periodY : s.periodX;
    const float T = z0 + s.superstrateHeight;
    const float lo = s.recessed ? -0.1f : 0.0f;
    const float hi = s.recessed ? 1.1f : 1.0f;
    c.Add(lo * p, 0, hi * p, -T * s.substrateHeight, substrate);
    c.Add(0, 0, 0, 0, substrate);
    out.xmin = lo * p;
    out.xmax = hi * p;
    out.ymin = -T * s.substrateHeight;
    out.ymax = T;
    out.top = z0;
    out.alongY = alongY;
    return out;
}

CDiagramData CrossSectionDescriptor(const CDgmCtrl& control, const CrossSectionChart& chart)
{
    CDiagramData d;
    control.GetData(&d);
    d.dwFlags = DGF_VALID | DGF_X_GRID | DGF_Y_GRID | DGF_RECTANGLES | DGF_FILL_LAST;
    d.flXmin = chart.xmin;
    d.flXmax = chart.xmax;
    d.flYmin = chart.ymin;
    d.flYmax = chart.ymax;
    d.flArrowOriginY = chart.top;
    d.bArrowsAlongY = chart.alongY ? 1 : 0;
    d.nItems = chart.Count();
    d.pnPoints = nullptr;
    d.pData = chart.rects.data();
    d.pColors = chart.colors.data();
    d.pNotes = chart.notes.empty() ? nullptr : chart.notes.data();
    d.nNotes = static_cast<unsigned>(chart.notes.size());
    d.bFooter = 1;
    d.bTickLabels = 1;
    d.pszTitle = chart.alongY ? QStringLiteral("Stack (z versus y)")
                              : QStringLiteral("Stack (z versus x)");
    return d;
}
