#include "views/StackCrossSection.h"

#include <QFile>
#include <QList>
#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>

#include "model/ColorLookup.h"
#include "model/LayerData.h"
#include "model/MessageBox.h"
#include "model/TextFile.h"
#include "platform/MessageBox.h"
#include "views/DgmCtrl.h"
#include "views/Palette.h"

using platform::COLORREF;

namespace {

constexpr int kSlices = 500;            // slices per profile segment
constexpr float kSliceWidth = 0.002f;   // 1 / kSlices
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kRed = 0x0000FF;
constexpr float kTwoPi = 6.28318f;

// Numbers at the start of a line of the slicing program's output, in the "C" format
// whatever the user's locale; 0 when the line starts with none.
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

double LeadingNumber(const QByteArray& text)
{
    return Leading<double>(text);
}

// A count at the start of a line; 0 when there is none or it does not fit.
long long LeadingCount(const QByteArray& text)
{
    return Leading<long long>(text);
}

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

    COLORREF Color(const QString& id, COLORREF fallback) const
    {
        COLORREF c = fallback;
        if (!id.isEmpty() && LookupMaterialColor(m_table, id, &c))
            return c;
        return fallback;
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
    CTextFile file(path, CTextFile::modeRead);
    QString first;
    if (!file.GetLine(0, first) || !first.startsWith(QLatin1String("color:")))
        return {};
    return first.mid(6).trimmed();
}

// The material of an RCWA area or a sequence segment: a file input may name its colour in
// its n&k file.
QString AreaMaterial(const CRefractionData& area)
{
    if (area.m_iType == CRefractionData::riFile) {
        const QString id = NkFileColorId(area.m_pathIndexFile);
        if (!id.isEmpty())
            return id;
    }
    return area.m_strMaterialID;
}

// The text between the first pair of single quotes of a comment.
QString QuotedId(const QString& comment)
{
    const int a = comment.indexOf(QLatin1Char('\''));
    if (a < 0)
        return {};
    const int b = comment.indexOf(QLatin1Char('\''), a + 1);
    return b < 0 ? QString() : comment.mid(a + 1, b - a - 1);
}

// An interface or layer profile over one period, relative x and z from 0 to 1.
struct Shape {
    enum Kind { flat, polygon, sine } kind = flat;
    ProfilePoints points;   // polygon
    float x0 = 0.0f;        // sine

    float At(float x) const
    {
        if (kind == sine)
            return (std::sin((x - x0) * kTwoPi) + 1.0f) * 0.5f;
        if (kind == flat || points.x.empty())
            return 0.0f;
        const auto& px = points.x;
        const auto& pz = points.z;
        if (x <= px.front())
            return pz.front();
        for (size_t k = 1; k < px.size(); ++k)
            if (x <= px[k]) {
                const float dx = px[k] - px[k - 1];
                return dx > 0 ? pz[k - 1] + (pz[k] - pz[k - 1]) * (x - px[k - 1]) / dx : pz[k];
            }
        return pz.back();
    }
};

// The polygon points of a layer with every z divided by the profile's depth (largest minus
// smallest z). A flat polygon keeps its z, so that no division by zero spoils the picture.
ProfilePoints NormalisedPolygon(const CLayerData& layer)
{
    ProfilePoints p;
    const size_t n = layer.m_arrPoints.size() / 2;
    for (size_t k = 0; k < n; ++k) {
        p.x.push_back(layer.m_arrPoints[2 * k]);
        p.z.push_back(layer.m_arrPoints[2 * k + 1]);
    }
    if (p.z.empty())
        return p;
    const auto [lo, hi] = std::minmax_element(p.z.begin(), p.z.end());
    const float depth = *hi - *lo;
    if (depth > 0)
        for (float& z : p.z)
            z /= depth;
    return p;
}

// Profiles as 500 slices per segment: the part below the profile in medium 2 and the part
// above it in medium 1.
void ProfileLayer(Collector& c, const CLayerData& layer, float z0, float p)
{
    const float t = layer.m_flThickness;
    const COLORREF below = c.Color(layer.m_medium2.m_strMaterialID, kBlue);
    const COLORREF above = c.Color(layer.m_medium1.m_strMaterialID, kBlue);
    auto slice = [&](float xa, float xb, float h) {
        c.Add(xa * p, h, xb * p, z0, below);
        c.Add(xa * p, z0 + t, xb * p, h, above);
    };
    if (layer.m_iType == CLayerData::ltRFSinus) {
        for (int j = 0; j < kSlices; ++j) {
            const float xa = kSliceWidth * j;
            const float h =
                (std::sin((xa + 0.001f - layer.m_flX0) * kTwoPi) + 1.0f) * 0.5f * t + z0;
            slice(xa, xa + kSliceWidth, h);
        }
        return;
    }
    const ProfilePoints pts = NormalisedPolygon(layer);
    for (size_t k = 0; k + 1 < pts.x.size(); ++k) {
        const float d = pts.x[k + 1] - pts.x[k];
        for (int j = 0; j < kSlices; ++j) {
            const float xa = pts.x[k] + kSliceWidth * j * d;
            const float h =
                (pts.z[k] + (pts.z[k + 1] - pts.z[k]) * (kSliceWidth * j + 0.001f)) * t + z0;
            slice(xa, xa + kSliceWidth * d, h);
        }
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

// The slicing program's output: plain text lines. Returns the height the slices add.
float SlicingLayer(Collector& c, const CLayerData& layer, float z0, float p)
{
    QFile file(layer.m_pathSequenceFile);
    if (layer.m_pathSequenceFile.isEmpty() || !file.open(QIODevice::ReadOnly))
        return 0.0f;
    QList<QByteArray> lines = file.readAll().split('\n');
    for (QByteArray& l : lines)
        if (l.endsWith('\r'))
            l.chop(1);

    struct Segment {
        QByteArray material;
        float x;
    };
    struct Slice {
        std::vector<Segment> segments;
        float d;
    };
    // Counts only bound the loops: a slice or segment that the file does not hold ends the
    // reading.
    std::vector<Slice> slices;
    int at = 1;
    auto next = [&](QByteArray& out) {
        if (at >= lines.size())
            return false;
        out = lines[at++];
        return true;
    };
    QByteArray line;
    if (!next(line))
        return 0.0f;
    const long long n = LeadingCount(line);
    for (long long s = 0; s < n; ++s) {
        while (at < lines.size() && lines[at].trimmed().isEmpty())
            ++at;
        QByteArray head, count;
        if (!next(head) || !next(count))
            break;
        const long long m = LeadingCount(count);
        Slice slice;
        bool whole = true;
        for (long long k = 0; k < m && whole; ++k) {
            QByteArray unused, material, x;
            whole = next(unused) && next(material) && next(x);
            if (whole)
                slice.segments.push_back({material.trimmed(), float(LeadingNumber(x))});
        }
        QByteArray d;
        if (!whole || !next(d))
            break;
        slice.d = float(LeadingNumber(d));
        slices.push_back(std::move(slice));
    }
    if (slices.empty())
        return 0.0f;

    const QByteArray reference =
        slices.back().segments.empty() ? QByteArray() : slices.back().segments.front().material;
    const COLORREF medium1 = c.Color(layer.m_medium1.m_strMaterialID, kBlue);
    const COLORREF medium2 = c.Color(layer.m_medium2.m_strMaterialID, kRed);
    const float t = layer.m_flThickness;
    float z = z0;
    for (const Slice& slice : slices) {
        float xPrev = 0.0f;
        const float h = slice.d * t;
        for (const Segment& seg : slice.segments) {
            c.Add(xPrev * p, z + h, seg.x * p, z, seg.material == reference ? medium1 : medium2);
            xPrev = seg.x;
        }
        if (!slice.segments.empty() && xPrev < 1.0f)
            c.Add(xPrev * p, z + h, p, z,
                  slice.segments.front().material == reference ? medium1 : medium2);
        z += h;
    }
    return z - z0;
}

// A sequence layer's file of RCWA slices and thin films. Returns the height it adds.
float SequenceLayer(Collector& c, const CLayerData& layer, float z0, float p)
{
    if (layer.m_pathSequenceFile.isEmpty())
        return 0.0f;
    CTextFile file(layer.m_pathSequenceFile, CTextFile::modeRead);
    int n = 0;
    if (!file.ReadValue(1, valInt, &n))
        return 0.0f;
    const float t = layer.m_flThickness;
    float z = z0;
    int line = 2;
    // The material of the segment or film whose index type is on line l.
    auto material = [&](int l, int entry) {
        int type = 0;
        QString comment;
        file.ReadValue(l, valInt, &type);
        file.GetLineComment(l, comment);
        QString id = QuotedId(comment);
        if (type == CRefractionData::riFile) {
            QString nk;
            if (entry >= 0) {
                if (entry < static_cast<int>(layer.m_arrAreas.size()))
                    nk = layer.m_arrAreas[static_cast<size_t>(entry)].m_pathIndexFile;
            } else if (!file.ReadValue(l + 1, valString, &nk)) {
                file.GetLine(l + 1, nk);
            }
            const QString named = NkFileColorId(nk);
            if (!named.isEmpty())
                id = named;
        }
        return id;
    };
    for (int e = 0; e < n && line < file.GetLineCount(); ++e) {
        int kind = 0;
        if (!file.ReadValue(line++, valInt, &kind))
            break;
        const COLORREF fallback = Fallback(e);
        if (kind == 4) {
            int m = 0;
            if (!file.ReadValue(line++, valInt, &m))
                break;
            struct Seg {
                float x;
                COLORREF color;
            };
            std::vector<Seg> segs;
            bool whole = true;
            for (int k = 0; k < m && whole; ++k) {
                float x = 0;
                whole = line + 2 < file.GetLineCount() && file.ReadValue(line + 2, valFloat, &x);
                if (whole)
                    segs.push_back({x, c.Color(material(line, -1), fallback)});
                line += 3;
            }
            float d = 0;
            if (!whole || !file.ReadValue(line++, valFloat, &d))
                break;
            float xPrev = 0.0f;
            for (const Seg& s : segs) {
                c.Add(xPrev * p, z + d * t, s.x * p, z, s.color);
                xPrev = s.x;
            }
            c.Add(xPrev * p, z + d * t, p, z, segs.empty() ? fallback : segs.front().color);
            z += d * t;
        } else if (kind == 1) {
            const COLORREF color = c.Color(material(line, e), fallback);
            float d = 0;
            if (!file.ReadValue(line + 2, valFloat, &d))
                break;
            line += 3;
            c.Add(0, z + d * t, p, z, color);
            z += d * t;
        } else {
            model::ShowError(QStringLiteral("cross section plot only implemented for sequences "
                                            "containing RCWA-slice or thin film layer"));
            break;
        }
    }
    return z - z0;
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
            z0 += SlicingLayer(c, layer, z0, p);
            break;
        case CLayerData::ltSequence:
            z0 += SequenceLayer(c, layer, z0, p);
            break;
        default:
            break;
        }
    }
}

Shape InterfaceShape(const CLayerData& layer)
{
    Shape s;
    if (layer.m_iType == CLayerData::ltRFPolygon) {
        s.kind = Shape::polygon;
        s.points = NormalisedPolygon(layer);
    } else if (layer.m_iType == CLayerData::ltRFSinus) {
        s.kind = Shape::sine;
        s.x0 = layer.m_flX0;
    }
    return s;
}

// The slice grid of one or two boundaries: the merged polygon points with 500 slices per
// segment, 500 even slices when a sine takes part.
std::vector<float> SliceGrid(const Shape& a, const Shape* b)
{
    std::vector<float> grid;
    if (a.kind == Shape::sine || (b && b->kind == Shape::sine)) {
        for (int j = 0; j <= kSlices; ++j)
            grid.push_back(kSliceWidth * j);
        return grid;
    }
    std::vector<float> points = a.kind == Shape::polygon ? a.points.x : std::vector<float>{};
    if (b && b->kind == Shape::polygon)
        points = MergeProfiles({points, std::vector<float>(points.size(), 0.0f)}, b->points).x;
    for (size_t k = 0; k + 1 < points.size(); ++k)
        for (int j = 0; j < kSlices; ++j)
            grid.push_back(points[k] + (points[k + 1] - points[k]) * kSliceWidth * j);
    if (!points.empty())
        grid.push_back(points.back());
    return grid;
}

bool IsProfile(const CLayerData& l)
{
    return l.m_iType == CLayerData::ltRFPolygon || l.m_iType == CLayerData::ltRFSinus;
}

void StackCMethod(Collector& c, const CrossSectionStack& s, float& z0, COLORREF substrate,
                  float& extraTop)
{
    const float p = s.periodX;
    std::vector<const CLayerData*> rows;  // interfaces from the bottom up
    for (auto it = s.layers.rbegin(); it != s.layers.rend(); ++it)
        if ((*it)->m_iType == CLayerData::ltThinFilm || IsProfile(**it))
            rows.push_back(*it);
    if (rows.empty())
        return;

    // The substrate up to the bottom interface.
    const CLayerData& bottom = *rows.front();
    if (IsProfile(bottom)) {
        const Shape shape = InterfaceShape(bottom);
        const std::vector<float> grid = SliceGrid(shape, nullptr);
        for (size_t k = 0; k + 1 < grid.size(); ++k) {
            const float xc = (grid[k] + grid[k + 1]) / 2;
            c.Add(grid[k] * p, shape.At(xc) * bottom.m_flThickness, grid[k + 1] * p, 0,
                  substrate);
        }
    }

    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        const CLayerData& a = *rows[i];
        const CLayerData& above = *rows[i + 1];
        const float rise = IsProfile(a) ? a.m_flDistance : a.m_flThickness;
        const Shape lower = InterfaceShape(a);
        const Shape upper = InterfaceShape(above);
        const COLORREF color = c.Color(a.m_medium1.m_strMaterialID, Fallback(int(i) + 1));
        const float zUpper = z0 + rise;
        if (lower.kind == Shape::flat && upper.kind == Shape::flat) {
            c.Add(0, zUpper, p, z0, color);
        } else {
            const std::vector<float> grid =
                lower.kind == Shape::flat ? SliceGrid(upper, nullptr) : SliceGrid(lower, &upper);
            for (size_t k = 0; k + 1 < grid.size(); ++k) {
                const float xc = (grid[k] + grid[k + 1]) / 2;
                c.Add(grid[k] * p, zUpper + upper.At(xc) * above.m_flThickness, grid[k + 1] * p,
                      z0 + lower.At(xc) * a.m_flThickness, color);
            }
        }
        z0 += rise;
    }
    if (rows.size() >= 2 && IsProfile(*rows.back()))
        z0 += rows.back()->m_flThickness;
    else if (rows.size() < 2 && IsProfile(bottom))
        extraTop = bottom.m_flThickness;
}

void Stack2D(Collector& c, const CrossSectionStack& s, float& z0)
{
    // Everything along the cut is scaled by the period of that axis.
    const float p = s.cutAlongY ? s.periodY : s.periodX;
    const float cut = s.cutPosition;
    int i = 0;
    for (auto it = s.layers.rbegin(); it != s.layers.rend(); ++it, ++i) {
        const CLayerData& layer = **it;
        const float t = layer.m_flThickness;
        const COLORREF background = c.Color(layer.m_medium1.m_strMaterialID, Fallback(i));
        if (layer.m_iType == CLayerData::ltThinFilm) {
            c.Add(0, z0 + t, p, z0, background);
            z0 += t;
        } else if (layer.m_iType == CLayerData::ltPatch) {
            z0 += t;
            struct Cut {
                float start, end;
                COLORREF color;
            };
            std::vector<Cut> kept;
            for (const CRefractionData& patch : layer.m_arrAreas) {
                const float lo = s.cutAlongY ? patch.m_flX1 : patch.m_flY2;
                const float hi = s.cutAlongY ? patch.m_flX2 : patch.m_flY1;
                if (cut < lo || cut > hi)
                    continue;
                const Cut piece{s.cutAlongY ? patch.m_flY2 : patch.m_flX1,
                                s.cutAlongY ? patch.m_flY1 : patch.m_flX2,
                                c.Color(patch.m_strMaterialID, Fallback(i))};
                auto at = std::find_if(kept.begin(), kept.end(),
                                       [&](const Cut& k) { return k.start >= piece.start; });
                kept.insert(at, piece);
            }
            for (const Cut& k : kept)
                c.Add(k.start * p, z0, k.end * p, z0 - t, k.color);
            // The gaps between them in the layer's background; overlapping patches leave
            // none.
            float from = 0.0f;
            for (const Cut& k : kept) {
                if (k.start > from)
                    c.Add(from * p, z0, k.start * p, z0 - t, background);
                from = std::max(from, k.end);
            }
            if (from < 1.0f)
                c.Add(from * p, z0, p, z0 - t, background);
        }
    }
}

}  // namespace

std::vector<float> MergeGrids(const std::vector<float>& a, const std::vector<float>& b)
{
    std::vector<float> out;
    out.reserve(a.size() + b.size());
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (j >= b.size() || (i < a.size() && a[i] < b[j]))
            out.push_back(a[i++]);
        else if (i >= a.size() || b[j] < a[i])
            out.push_back(b[j++]);
        else {
            out.push_back(a[i++]);
            ++j;
        }
    }
    return out;
}

MergedProfiles MergeProfiles(const ProfilePoints& a, const ProfilePoints& b)
{
    constexpr float kSame = 0.000001f;
    MergedProfiles m;
    size_t i = 0, j = 0;
    while (i < a.x.size() || j < b.x.size()) {
        float x;
        if (j >= b.x.size() || (i < a.x.size() && a.x[i] < b.x[j] - kSame))
            x = a.x[i++];
        else if (i >= a.x.size() || b.x[j] < a.x[i] - kSame)
            x = b.x[j++];
        else {
            x = a.x[i++];
            ++j;
        }
        m.x.push_back(x);
    }
    auto zAt = [&](const ProfilePoints& p, float x) {
        Shape s;
        s.kind = Shape::polygon;
        s.points = p;
        for (size_t k = 0; k < p.x.size(); ++k)
            if (std::fabs(p.x[k] - x) < kSame)
                return p.z[k];
        return s.At(x);
    };
    for (float x : m.x) {
        m.za.push_back(zAt(a, x));
        m.zb.push_back(zAt(b, x));
    }
    return m;
}

CrossSectionChart BuildCrossSection(const CrossSectionStack& s)
{
    CrossSectionChart out;
    Collector c(out, s.colorTable);
    const COLORREF substrate = c.Color(s.substrateId, 0x000000);
    float z0 = 0.0f;
    float extraTop = 0.0f;
    if (s.method == 1)
        StackCMethod(c, s, z0, substrate, extraTop);
    else if (s.method == 3)
        Stack2D(c, s, z0);
    else
        Stack1D(c, s, z0);

    const float p = s.method == 3 && s.cutAlongY ? s.periodY : s.periodX;
    const float T = z0 + s.superstrateHeight + extraTop;
    const float lo = s.recessed ? -0.1f : 0.0f;
    const float hi = s.recessed ? 1.1f : 1.0f;
    c.Add(lo * p, 0, hi * p, -T * s.substrateHeight, substrate);
    c.Add(0, 0, 0, 0, substrate);
    out.xmin = lo * p;
    out.xmax = hi * p;
    out.ymin = -T * s.substrateHeight;
    out.ymax = T;
    out.top = z0;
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
    d.nItems = chart.Count();
    d.pnPoints = nullptr;
    d.pData = chart.rects.data();
    d.pColors = chart.colors.data();
    d.bFooter = 1;
    d.bTickLabels = 1;
    d.pszTitle = QStringLiteral("Stack (z versus x)");
    return d;
}
