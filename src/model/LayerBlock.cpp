// The layer block: the run of lines that holds one layer record in a stack, sequence or
// clipboard file. The solver programs read these blocks, so every line, its value type, its
// comment and its order are fixed. Relative geometry is written as lengths (times the grating
// periods) and divided back on reading.

#include <QFileInfo>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include "model/FileText.h"
#include "model/LayerData.h"
#include "model/MessageBox.h"
#include "platform/MessageBox.h"

namespace {

// A length back into a fraction of the period. With a period of 0 the writer wrote 0 for
// every length, so 0 is all there is to read.
float Rel(float v, float period)
{
    return period != 0.0f ? v / period : 0.0f;
}

// Files hold the resolution index plus 3.
int ToResolutionLine(int index)
{
    return index > std::numeric_limits<int>::max() - 3 ? std::numeric_limits<int>::max()
                                                        : index + 3;
}

int FromResolutionLine(int value)
{
    return value < std::numeric_limits<int>::min() + 3 ? std::numeric_limits<int>::min()
                                                        : value - 3;
}

// One ellipse of a layer: its power, its size and shift (fractions of the periods) and its
// rotation. An ellipse layer holds one or two of them, a cone its bottom and its top.
// The reader fills a record's fields through it, the writer reads a const record's.
template <typename F>
struct EllipseShapeOf {
    F& power;
    F& cdx;
    F& cdy;
    F& sx;
    F& sy;
    F& angle;
};
using EllipseShape = EllipseShapeOf<float>;
using ConstEllipseShape = EllipseShapeOf<const float>;

template <typename Layer>
auto FirstEllipse(Layer& d)
{
    return EllipseShapeOf<std::remove_reference_t<decltype((d.m_flPower1))>>{
        d.m_flPower1, d.m_flCDx1, d.m_flCDy1, d.m_flSx1, d.m_flSy1, d.m_flAngle1};
}

template <typename Layer>
auto SecondEllipse(Layer& d)
{
    return EllipseShapeOf<std::remove_reference_t<decltype((d.m_flPower2))>>{
        d.m_flPower2, d.m_flCDx2, d.m_flCDy2, d.m_flSx2, d.m_flSy2, d.m_flAngle2};
}

// Comments of an ellipse's three lines.
struct EllipseComments {
    const char* power;
    const char* size;
    const char* angle;
};

// Appends lines until the first one fails; later appends are skipped, so a block stops at
// the first failure and the caller sees FALSE.
class BlockWriter {
public:
    explicit BlockWriter(CTextFile* file) : m_file(file) {}
    bool ok() const { return m_ok; }

    // Comments are the format's own texts, plain ASCII: appended as they stand.
    void Int(int v, const char* comment) { Put(valInt, &v, comment); }
    // The identifier line: "##### %24s #####" with the name right-aligned (a longer name is
    // not cut), appended in its pieces.
    void Identifier(int id, const QString& name)
    {
        static constexpr char kBlanks[] = "                        ";
        const qsizetype pad = std::max<qsizetype>(0, 24 - name.size());
        if (m_ok)
            m_ok = m_file->AppendValue(valInt, &id,
                                       {"##### ", QLatin1String(kBlanks, pad), name, " #####"});
    }
    void Float(float v, const char* comment) { Put(valFloat, &v, comment); }
    void Float2(float a, float b, const char* comment)
    {
        float v[2] = {a, b};
        Put(valFloat2, v, comment);
    }
    void Point(float x, float z)
    {
        if (!m_ok)
            return;
        float v[2] = {x, z};
        m_ok = m_file->AppendValue(valFloat2, v);
    }
    void Float4(float a, float b, float c, float d, const char* comment)
    {
        FLOAT4tag v{a, b, c, d};
        Put(valFloat4, &v, comment);
    }
    void String(const QString& v, const char* comment) { Put(valString, &v, comment); }
    void Medium(const CRefractionData& m)
    {
        if (m_ok)
            m_ok = m.WriteBlock(m_file);
    }
    // Power, size and shift as lengths (x by period x, y by period y), rotation.
    void Ellipse(const ConstEllipseShape& e, float pX, float pY, const EllipseComments& c)
    {
        Float(e.power, c.power);
        Float4(e.cdx * pX, e.cdy * pY, e.sx * pX, e.sy * pY, c.size);
        Float(e.angle, c.angle);
    }
    void Fail() { m_ok = false; }

private:
    void Put(int type, const void* value, const char* comment)
    {
        if (m_ok)
            m_ok = m_file->AppendValue(type, value, comment);
    }

    CTextFile* m_file;
    bool m_ok = true;
};

// Reads lines one after the other; the line number always moves past the line it tried, so
// after a failure it stands behind the line that failed. Reads after a failure do nothing.
class BlockReader {
public:
    BlockReader(CTextFile* file, int* line) : m_file(file), m_line(line) {}
    bool ok() const { return m_ok; }
    int line() const { return *m_line; }

    bool Int(int& v) { return Get(valInt, &v); }
    bool Float(float& v) { return Get(valFloat, &v); }
    bool Float2(float v[2]) { return Get(valFloat2, v); }
    bool Float4(FLOAT4tag& v) { return Get(valFloat4, &v); }
    bool String(QString& v) { return Get(valString, &v); }
    bool Medium(CRefractionData& m)
    {
        if (m_ok)
            m_ok = m.ReadBlock(m_file, m_line);
        return m_ok;
    }
    // A length that is stored as a fraction of the period.
    void Length(float& v, float period)
    {
        if (Float(v))
            v = Rel(v, period);
    }
    void Resolution(int& index)
    {
        int value = 0;
        if (Int(value))
            index = FromResolutionLine(value);
    }
    void Ellipse(const EllipseShape& e, float pX, float pY)
    {
        Float(e.power);
        FLOAT4tag v{};
        if (Float4(v)) {
            e.cdx = Rel(v.f1, pX);
            e.cdy = Rel(v.f2, pY);
            e.sx = Rel(v.f3, pX);
            e.sy = Rel(v.f4, pY);
        }
        Float(e.angle);
    }
    // A count of rows that follow, each at least minLines long: it must fit into the lines
    // that remain, so a broken count fails here and never sizes anything.
    bool Count(int& n, int minLines)
    {
        if (!Int(n))
            return false;
        const long long remaining = m_file->GetLineCount() - *m_line;
        if (n < 0 || static_cast<long long>(n) * minLines > remaining)
            m_ok = false;
        return m_ok;
    }
    // A thickness line that holds the thickness and the skew angle, or (older files) the
    // thickness alone.
    bool ThicknessAndSkew(float& thickness, float& skew)
    {
        if (!m_ok)
            return false;
        float v[2];
        if (m_file->ReadValue(*m_line, valFloat2, v)) {
            thickness = v[0];
            skew = v[1];
        } else if (!m_file->ReadValue(*m_line, valFloat, &thickness)) {
            m_ok = false;
        }
        ++*m_line;
        return m_ok;
    }
    bool LastCommentEndsWithU()
    {
        QString comment;
        m_file->GetLineComment(*m_line - 1, comment);
        while (comment.endsWith(QLatin1Char(' ')))
            comment.chop(1);
        return comment.endsWith(QLatin1Char('U'));
    }

private:
    bool Get(int type, void* value)
    {
        if (!m_ok)
            return false;
        m_ok = m_file->ReadValue(*m_line, type, value);
        ++*m_line;
        return m_ok;
    }

    CTextFile* m_file;
    int* m_line;
    bool m_ok = true;
};

// The lines that end both slicing layers: X0, the two slice steps, the sequence file and
// the thickness. The two layers name the steps and the thickness each in their own way.
struct SlicingComments {
    const char* step1;
    const char* step2;
    const char* thickness;
};

void WriteSlicingTail(BlockWriter& w, const CLayerData& d, float pX, float thickness,
                      const SlicingComments& c)
{
    w.Float(d.m_flX0 * pX, "X0");
    w.Float(d.m_flSliceStep1, c.step1);
    w.Float(d.m_flSliceStep2, c.step2);
    w.String(d.m_pathSequenceFile, "Slicing Sequence File");
    w.Float(thickness, c.thickness);
}

void ReadSlicingTail(BlockReader& r, CLayerData& d, float pX)
{
    r.Length(d.m_flX0, pX);
    r.Float(d.m_flSliceStep1);
    r.Float(d.m_flSliceStep2);
    r.String(d.m_pathSequenceFile);
    r.Float(d.m_flThickness);
}

// The layer name from the identifier line's comment "#####     name #####", cut out as a
// piece of the file's text (so that it keeps the bytes it was read from).
QString NameFromComment(QString comment)
{
    QStringView name(comment);
    if (name.startsWith(QLatin1String("#####"))) {
        name = name.mid(5);
        if (name.endsWith(QLatin1String(" #####")))
            name.chop(6);
    }
    // Blanks only: a no-break space (A0 in the code page) at either end is part of the name.
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (!name.isEmpty() && blank(name.front()))
        name = name.mid(1);
    while (!name.isEmpty() && blank(name.back()))
        name.chop(1);
    if (name.isEmpty())
        return QStringLiteral("No Name");
    const qsizetype from = name.data() - comment.constData();
    return model::FileTextPiece(std::move(comment), from, name.size());
}

constexpr const char* kThicknessAndSkew = "Layer thickness RCWA diskret      #####, Skew Angle";

// The lines of each layer type after the identifier line: the writer appends them (t is the
// thickness as written), the reader takes them back. A failure stays in the BlockWriter or
// BlockReader, which WriteBlock and ReadBlock ask at the end.

// Thin film and C-parallel layers.
void WriteThinFilm(BlockWriter& w, const CLayerData& d, float t)
{
    w.Medium(d.m_medium1);
    w.Float(t, "Thickness thin film     #####");
}

void ReadThinFilm(BlockReader& r, CLayerData& d)
{
    r.Medium(d.m_medium1);
    r.Float(d.m_flThickness);
}

void WriteRFPolygon(BlockWriter& w, const CLayerData& d, float pX, float t, bool cm)
{
    w.Medium(d.m_medium1);
    if (!cm)
        w.Medium(d.m_medium2);
    const int n = int(d.m_arrPoints.size() / 2);
    w.Int(n, "# of polygon points");
    float zmin = 0.0f, zmax = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float z = d.m_arrPoints[2 * i + 1];
        zmin = i == 0 ? z : std::min(zmin, z);
        zmax = i == 0 ? z : std::max(zmax, z);
    }
    const float s = zmax == zmin ? 0.0f : t / (zmax - zmin);
    for (int i = 0; i < n; ++i)
        w.Point(d.m_arrPoints[2 * i] * pX, d.m_arrPoints[2 * i + 1] * s);
    w.Float(d.m_flX0 * pX, "X0,   RF-Polygon               #####");
    if (cm)
        w.Float(d.m_flDistance, "Distance to previous interface");
}

void ReadRFPolygon(BlockReader& r, CLayerData& d, float pX, bool cm)
{
    r.Medium(d.m_medium1);
    if (!cm)
        r.Medium(d.m_medium2);
    int n = 0;
    if (!r.Count(n, 1))
        return;
    float v2[2];
    std::vector<float> points;
    float zmin = 0.0f, zmax = 0.0f;
    for (int i = 0; i < n && r.Float2(v2); ++i) {
        points.push_back(Rel(v2[0], pX));
        points.push_back(v2[1]);
        zmin = i == 0 ? v2[1] : std::min(zmin, v2[1]);
        zmax = i == 0 ? v2[1] : std::max(zmax, v2[1]);
    }
    if (!r.ok())
        return;
    d.m_arrPoints.swap(points);
    if (n > 0)
        d.m_flThickness = zmax - zmin;
    r.Length(d.m_flX0, pX);
    if (cm)
        r.Float(d.m_flDistance);
}

void WriteRFSinus(BlockWriter& w, const CLayerData& d, float pX, float t, bool cm, BOOL shiftX0)
{
    w.Medium(d.m_medium1);
    if (!cm)
        w.Medium(d.m_medium2);
    float x0 = d.m_flX0;
    if (shiftX0) {
        x0 += 0.75f;
        if (x0 >= 1.0f)
            x0 -= 1.0f;
    }
    w.Float(x0 * pX, "X0");
    w.Float(t * 0.5f, "Z0 RF-Sinus                    #####");
    if (cm)
        w.Float(d.m_flDistance, "Distance to previous interface");
}

void ReadRFSinus(BlockReader& r, CLayerData& d, float pX, bool cm)
{
    r.Medium(d.m_medium1);
    if (!cm)
        r.Medium(d.m_medium2);
    float x0 = 0.0f, amplitude = 0.0f;
    if (r.Float(x0)) {
        // Undo the writer's shift of the sine's zero crossing.
        d.m_flX0 = Rel(x0, pX) - 0.75f;
        if (d.m_flX0 < 0.0f)
            d.m_flX0 += 1.0f;
    }
    if (r.Float(amplitude))
        d.m_flThickness = 2.0f * amplitude;
    if (cm)
        r.Float(d.m_flDistance);
}

void WriteRCWADiscrete(BlockWriter& w, const CLayerData& d, float pX, float t)
{
    w.Int(int(d.m_arrAreas.size()), "# of partitions");
    for (const CRefractionData& area : d.m_arrAreas) {
        w.Medium(area);
        w.Float(area.m_flXPos * pX, "x-coordinate");
    }
    w.Float2(t, d.m_flSkewAngle, kThicknessAndSkew);
}

void ReadRCWADiscrete(BlockReader& r, CLayerData& d, float pX)
{
    int n = 0;
    if (!r.Count(n, 3))
        return;
    std::vector<CRefractionData> areas;
    for (int i = 0; i < n; ++i) {
        CRefractionData area;
        float x = 0.0f;
        if (!r.Medium(area) || !r.Float(x))
            break;
        area.m_flXPos = Rel(x, pX);
        areas.push_back(area);
    }
    if (!r.ok())
        return;
    d.m_arrAreas.swap(areas);
    r.ThicknessAndSkew(d.m_flThickness, d.m_flSkewAngle);
}

void WriteRCWAGradient(BlockWriter& w, const CLayerData& d, float t)
{
    w.String(d.m_pathGradientFile, "Description File RCWA gradient");
    w.Float2(t, d.m_flSkewAngle, kThicknessAndSkew);
}

void ReadRCWAGradient(BlockReader& r, CLayerData& d)
{
    r.String(d.m_pathGradientFile);
    r.ThicknessAndSkew(d.m_flThickness, d.m_flSkewAngle);
}

void WriteSlicingPolygon(BlockWriter& w, const CLayerData& d, float pX, float t)
{
    w.Medium(d.m_medium1);
    w.Medium(d.m_medium2);
    const int n = int(d.m_arrPoints.size() / 2);
    w.Int(n, "# of polygon points");
    float zmax = 0.0f;
    for (int i = 0; i < n; ++i)
        zmax = std::max(zmax, d.m_arrPoints[2 * i + 1]);
    const float s = zmax > 0.0f ? t / zmax : 0.0f;
    for (int i = 0; i < n; ++i)
        w.Point(d.m_arrPoints[2 * i] * pX, std::max(d.m_arrPoints[2 * i + 1], 0.0f) * s);
    WriteSlicingTail(w, d, pX, t,
                     {"max. Slice x-Direction", "max. Slice Y-Direction",
                      "Layer Thickness Slicing Polygon   #####"});
}

void ReadSlicingPolygon(BlockReader& r, CLayerData& d, float pX)
{
    r.Medium(d.m_medium1);
    r.Medium(d.m_medium2);
    int n = 0;
    if (!r.Count(n, 1))
        return;
    float v2[2];
    std::vector<float> points;
    for (int i = 0; i < n && r.Float2(v2); ++i) {
        points.push_back(Rel(v2[0], pX));
        points.push_back(std::max(v2[1], 0.0f));
    }
    if (!r.ok())
        return;
    d.m_arrPoints.swap(points);
    ReadSlicingTail(r, d, pX);
}

void WriteSlicingFourier(BlockWriter& w, const CLayerData& d, float pX, float t)
{
    w.Medium(d.m_medium1);
    w.Medium(d.m_medium2);
    w.Int(int(d.m_arrCoefficients.size()), "Number of Coefficients Sets");
    for (const FLOAT4tag& row : d.m_arrCoefficients)
        w.Float4(row.f1, row.f2, row.f3, row.f4, "XA,XP,ZA,ZP");
    w.Int(d.m_iInterfacePoints, "Number of Interface Points");
    WriteSlicingTail(w, d, pX, t,
                     {"max. Slice z-Direction", "max. Slice x-Direction",
                      "Layer Thickness Slicing Fourier   #####"});
}

void ReadSlicingFourier(BlockReader& r, CLayerData& d, float pX)
{
    r.Medium(d.m_medium1);
    r.Medium(d.m_medium2);
    int n = 0;
    if (!r.Count(n, 1))
        return;
    FLOAT4tag v4{};
    std::vector<FLOAT4tag> rows;
    for (int i = 0; i < n && r.Float4(v4); ++i)
        rows.push_back(v4);
    if (!r.ok())
        return;
    d.m_arrCoefficients.swap(rows);
    r.Int(d.m_iInterfacePoints);
    ReadSlicingTail(r, d, pX);
}

void WriteSequence(BlockWriter& w, const CLayerData& d, float t)
{
    w.String(d.m_pathSequenceFile, "Sequence File");
    w.Float(t, "Layer Thickness Sequence           #####");
}

void ReadSequence(BlockReader& r, CLayerData& d)
{
    r.String(d.m_pathSequenceFile);
    r.Float(d.m_flThickness);
}

// One ellipse, or two with the second ellipse's medium and lines.
void WriteEllipse(BlockWriter& w, const CLayerData& d, float pX, float pY, float t)
{
    w.Medium(d.m_medium1);
    w.Medium(d.m_medium2);
    if (d.m_bSecondEllipse)
        w.Medium(d.m_bSameIndex2 ? d.m_medium2 : d.m_medium3);
    w.Ellipse(FirstEllipse(d), pX, pY,
              {"Ellipse Power", "CDx,CDy,Sx,Sy", "Ellipse Rotation Angle"});
    if (d.m_bSecondEllipse)
        w.Ellipse(SecondEllipse(d), pX, pY,
                  {"Ellipse Power 2.Ellipse", "CDx,CDy,Sx,Sy 2.Ellipse",
                   "Ellipse Rotation Angle 2.Ellipse"});
    w.Int(ToResolutionLine(d.m_iResolution), "Ellipse Resolution Power");
    w.Float(t, "Layer Thickness Ellipse           #####");
}

// An ellipse block (second: the two-ellipse block) in the layout newFormat selects; the record
// becomes an ellipse layer, orthogonal when the identifier id is positive.
void ReadEllipse(BlockReader& r, CLayerData& d, float pX, float pY, bool second, BOOL newFormat,
                 int id)
{
    const bool oldLayout = !second && !newFormat;
    r.Medium(d.m_medium1);
    r.Medium(d.m_medium2);
    if (second)
        r.Medium(d.m_medium3);
    if (oldLayout) {
        // The old layout held the ellipse's bounding box as y1, x1, y2, x2 (upper y, left
        // x, lower y, right x), like the patch rectangles: y by period y, x by period x.
        FLOAT4tag v4{};
        if (r.Float4(v4)) {
            d.m_flPower1 = 2.0f;
            d.m_flCDy1 = Rel(v4.f1 - v4.f3, pY);
            d.m_flCDx1 = Rel(v4.f4 - v4.f2, pX);
            d.m_flSy1 = Rel(v4.f1 + v4.f3, 2.0f * pY) - 0.5f;
            d.m_flSx1 = Rel(v4.f2 + v4.f4, 2.0f * pX) - 0.5f;
            d.m_flAngle1 = 0.0f;
            d.m_iResolution = 6;
        }
    } else {
        r.Ellipse(FirstEllipse(d), pX, pY);
        if (second)
            r.Ellipse(SecondEllipse(d), pX, pY);
        r.Resolution(d.m_iResolution);
    }
    r.Float(d.m_flThickness);
    d.m_iType = CLayerData::ltEllipse;
    d.m_bSecondEllipse = second ? TRUE : FALSE;
    d.m_bOrthogonal = id > 0 ? TRUE : FALSE;
}

// The patches, then the background rectangles of the current patches; false when those cannot
// be computed.
bool WritePatches(BlockWriter& w, const CLayerData& d, float pX, float pY, float t)
{
    d.m_arrBackground.clear();
    if (!d.DecomposePatches())
        return false;
    w.Int(int(d.m_arrAreas.size() + d.m_arrBackground.size()), "# of Patches");
    for (const CRefractionData& patch : d.m_arrAreas) {
        w.Medium(patch);
        w.Float4(patch.m_flY1 * pY, patch.m_flX1 * pX, patch.m_flY2 * pY, patch.m_flX2 * pX,
                 "y1,x1,y2,x2");
    }
    for (const FLOAT4tag& r : d.m_arrBackground) {
        w.Medium(d.m_medium1);
        w.Float4(r.f1 * pY, r.f2 * pX, r.f3 * pY, r.f4 * pX, "y1,x1,y2,x2 U");
    }
    w.Float(t, "Layer Thickness Patch             #####");
    return true;
}

// The patches, and the background medium from the first background item of file.
void ReadPatches(BlockReader& r, CTextFile* file, CLayerData& d, float pX, float pY)
{
    int n = 0;
    if (!r.Count(n, 3))
        return;
    FLOAT4tag v4{};
    std::vector<CRefractionData> items;
    int backgroundStart = -1;
    int backgroundBlock = -1;
    for (int i = 0; i < n; ++i) {
        CRefractionData item;
        const int blockLine = r.line();
        if (!r.Medium(item) || !r.Float4(v4))
            break;
        item.m_flY1 = Rel(v4.f1, pY);
        item.m_flX1 = Rel(v4.f2, pX);
        item.m_flY2 = Rel(v4.f3, pY);
        item.m_flX2 = Rel(v4.f4, pX);
        if (backgroundStart < 0 && r.LastCommentEndsWithU()) {
            backgroundStart = i;
            backgroundBlock = blockLine;
        }
        items.push_back(item);
    }
    if (!r.ok())
        return;
    if (backgroundStart >= 0) {
        // The background medium is medium 1; the background rectangles themselves are
        // recomputed from the patches whenever the layer is written.
        int l = backgroundBlock;
        d.m_medium1.ReadBlock(file, &l);
        items.resize(size_t(backgroundStart));
    }
    d.m_arrAreas.swap(items);
    r.Float(d.m_flThickness);
}

void WriteFill2D(BlockWriter& w, const CLayerData& d, float t)
{
    w.String(d.m_pathFill2DFile, "Fill2D File");
    w.Medium(d.m_medium1);
    w.Float(t, "Layer Thickness Fill2D           #####");
}

void ReadFill2D(BlockReader& r, CLayerData& d)
{
    r.String(d.m_pathFill2DFile);
    r.Medium(d.m_medium1);
    r.Float(d.m_flThickness);
}

void WriteCone(BlockWriter& w, const CLayerData& d, float pX, float pY, float t)
{
    w.Int(d.m_iSlices, "# of Slices");
    w.Float(d.m_flPowerVertical, "Ellipse Power vertical");
    w.Medium(d.m_medium1);
    w.Medium(d.m_medium2);
    w.Ellipse(FirstEllipse(d), pX, pY,
              {"Ellipse Power Bottom", "Bottom CDx,CDy,Sx,Sy", "Ellipse Rotation Angle"});
    w.Ellipse(SecondEllipse(d), pX, pY,
              {"Ellipse Power Top", "CDx,CDy,Sx,Sy Top", "Ellipse Rotation Angle Top"});
    w.Int(ToResolutionLine(d.m_iResolution), "Ellipse Resolution Power");
    w.String(d.m_pathSequenceFile, "Slicing Sequence File");
    w.Float(t, "Height of the Cone");
}

// A cone block; the cone is orthogonal when the identifier id is positive.
void ReadCone(BlockReader& r, CLayerData& d, float pX, float pY, int id)
{
    r.Int(d.m_iSlices);
    r.Float(d.m_flPowerVertical);
    r.Medium(d.m_medium1);
    r.Medium(d.m_medium2);
    r.Ellipse(FirstEllipse(d), pX, pY);
    r.Ellipse(SecondEllipse(d), pX, pY);
    r.Resolution(d.m_iResolution);
    r.String(d.m_pathSequenceFile);
    r.Float(d.m_flThickness);
    d.m_bOrthogonal = id > 0 ? TRUE : FALSE;
}

void WriteMultiSlice(BlockWriter& w, const CLayerData& d, float t)
{
    w.String(d.m_pathMultiSliceFile, "MultiSlice File");
    w.String(d.m_pathSequenceFile, "Sequence File");
    w.Float(t, "Layer Thickness Sequence           #####");
}

void ReadMultiSlice(BlockReader& r, CLayerData& d)
{
    r.String(d.m_pathMultiSliceFile);
    r.String(d.m_pathSequenceFile);
    r.Float(d.m_flThickness);
}

}  // namespace

BOOL CLayerData::WriteBlock(CTextFile* file, float periodX, float periodY, float thicknessFactor,
                            int cMethod, BOOL shiftX0) const
{
    const bool twoD = periodY >= 0.0f;
    const bool cm = cMethod == 1;
    const float pX = periodX, pY = periodY;
    const int id = LayerIdentifier(twoD);
    if (id == 0)
        return FALSE;  // a type that has no block of its own

    BlockWriter w(file);
    const float t = m_flThickness * thicknessFactor;
    w.Identifier(id, m_strName);

    switch (m_iType) {
    case ltThinFilm:
    case ltCParallel: WriteThinFilm(w, *this, t); break;
    case ltRFPolygon: WriteRFPolygon(w, *this, pX, t, cm); break;
    case ltRFSinus: WriteRFSinus(w, *this, pX, t, cm, shiftX0); break;
    case ltRCWADiscrete: WriteRCWADiscrete(w, *this, pX, t); break;
    case ltRCWAGradient: WriteRCWAGradient(w, *this, t); break;
    case ltSlicingPolygon: WriteSlicingPolygon(w, *this, pX, t); break;
    case ltSlicingFourier: WriteSlicingFourier(w, *this, pX, t); break;
    case ltSequence: WriteSequence(w, *this, t); break;
    case ltEllipse: WriteEllipse(w, *this, pX, pY, t); break;
    case ltPatch:
        if (!WritePatches(w, *this, pX, pY, t))
            return FALSE;
        break;
    case ltFill2D: WriteFill2D(w, *this, t); break;
    case ltCone3D: WriteCone(w, *this, pX, pY, t); break;
    case ltMultiSlice: WriteMultiSlice(w, *this, t); break;
    default: w.Fail(); break;
    }
    return w.ok() ? TRUE : FALSE;
}

BOOL CLayerData::ReadBlock(CTextFile* file, int* line, BOOL newFormat, float periodX,
                           float periodY, int cMethod, FileDimension dimension)
{
    const bool twoD = dimension == dim2D || (dimension == dimByPeriodY && periodY > 0.0f);
    const bool cm = cMethod == 1;
    const float pX = periodX, pY = periodY;
    const int idLine = *line;

    BlockReader r(file, line);
    int id = 0;
    m_strName = QStringLiteral("No Name");
    if (!r.Int(id))
        return FALSE;
    const long long magnitude = std::llabs(static_cast<long long>(id));
    if (twoD && (magnitude < 1 || magnitude > 12)) {
        model::ShowError(file->GetFilePath() + QString::asprintf("\nProhibited Layer-ID %d in Line %d",
                                                                 id, idLine + 1));
        return FALSE;
    }
    const int type = TypeFromIdentifier(int(std::min(magnitude, 13LL)), twoD, cm);
    if (type < 0)
        return FALSE;
    m_iType = type;
    QString comment;
    file->GetLineComment(idLine, comment);
    m_strName = NameFromComment(std::move(comment));

    switch (type) {
    case ltThinFilm:
    case ltCParallel: ReadThinFilm(r, *this); break;
    case ltRFPolygon: ReadRFPolygon(r, *this, pX, cm); break;
    case ltRFSinus: ReadRFSinus(r, *this, pX, cm); break;
    case ltRCWADiscrete: ReadRCWADiscrete(r, *this, pX); break;
    case ltRCWAGradient: ReadRCWAGradient(r, *this); break;
    case ltSlicingPolygon: ReadSlicingPolygon(r, *this, pX); break;
    case ltSlicingFourier: ReadSlicingFourier(r, *this, pX); break;
    case ltSequence: ReadSequence(r, *this); break;
    case ltEllipse:
    case ltTwoEllipses: ReadEllipse(r, *this, pX, pY, type == ltTwoEllipses, newFormat, id); break;
    case ltPatch: ReadPatches(r, file, *this, pX, pY); break;
    case ltFill2D: ReadFill2D(r, *this); break;
    case ltCone3D: ReadCone(r, *this, pX, pY, id); break;
    case ltMultiSlice: ReadMultiSlice(r, *this); break;
    default: return FALSE;
    }
    return r.ok() ? TRUE : FALSE;
}
