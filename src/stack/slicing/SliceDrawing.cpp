#include "stack/slicing/SliceDrawing.h"

#include <QFile>
#include <QFileInfo>
#include <new>

#include "model/ColorLookup.h"
#include "model/LayerData.h"
#include "model/MessageBox.h"
#include "model/TextFile.h"

namespace stack {

namespace {

// Profiles take these colours in turn by their index, so the fourth profile is red again; the
// lowest byte is red.
constexpr platform::COLORREF kProfileColors[3] = {0x0000FF, 0x00FF00, 0xFF0000};

// The palette number an n&k file gives itself on a line "color:<n>"; -1 without one.
long long NkFilePaletteIndex(const QString& path)
{
    QFile f(path);
    // A missing path or a directory gives -1 without the file being opened.
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return -1;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        // Only the first "color:" line counts. For "color: 7", mid(6) gives " 7", trimmed to "7".
        // A negative or unreadable number there also gives -1, and no later line is tried.
        if (!line.startsWith("color:"))
            continue;
        bool ok = false;
        const long long n = line.mid(6).trimmed().toLongLong(&ok);
        return ok && n >= 0 ? n : -1;
    }
    return -1;
}

// Sources in order: an identifier "#n", the colour table, the "color:" line of the n&k file (file
// type only), then the palette colour layer + 1. The first layer with none of these gets palette
// colour 1.
platform::COLORREF MediumColor(const CRefractionData& medium, int layer, const QString& colorTable)
{
    const QString& id = medium.m_strMaterialID;
    // An identifier such as "#abc" that does not parse falls through, and the whole identifier is
    // then looked up in the colour table.
    if (id.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const long long n = id.mid(1).toLongLong(&ok);
        if (ok && n >= 0)
            return SlicePaletteColor(n);
    }
    platform::COLORREF color = 0;
    if (LookupMaterialColor(colorTable, id, &color))
        return color;
    if (medium.m_iType == CRefractionData::riFile) {
        const long long n = NkFilePaletteIndex(medium.m_pathIndexFile);
        if (n >= 0)
            return SlicePaletteColor(n);
    }
    return SlicePaletteColor(layer + 1);
}

// The line is counted from 0 and shown counted from 1.
void LineError(const CTextFile& file, int line)
{
    QString text;
    file.GetLine(line, text);
    model::ShowError(file.GetFilePath() + QStringLiteral("\nError in line %1:\n").arg(line + 1) + text);
}

bool ReadLayers(CTextFile& file, int count, float period, const QString& colorTable,
                SliceRectangles& out);

}  // namespace

platform::COLORREF SlicePaletteColor(long long index)
{
    const long long n = sizeof g_crSlicePalette / sizeof g_crSlicePalette[0];
    // Taking the remainder twice wraps negative indices too: -1 gives ((-1 % 18) + 18) % 18 = 17,
    // the last colour. Index 20 gives 2.
    return g_crSlicePalette[((index % n) + n) % n];
}

ProfileCurves MakeProfileCurves(const MultilayerData& data)
{
    ProfileCurves c;
    for (size_t i = 0; i < data.profiles.size(); ++i) {
        const MultilayerProfile& p = data.profiles[i];
        for (size_t k = 0; k < p.x.size(); ++k) {
            c.xy.push_back(p.x[k]);
            c.xy.push_back(p.z[k]);
        }
        // counts lets the chart split xy back into one curve per profile: each profile adds
        // p.x.size() pairs.
        c.counts.push_back(unsigned(p.x.size()));
        c.colors.push_back(kProfileColors[i % 3]);
    }
    return c;
}

bool ReadSliceRectangles(const QString& sequenceFile, float period, const QString& colorTable,
                         SliceRectangles& out)
{
    // The result is cleared first, so an empty path gives true with nothing to draw.
    out = SliceRectangles();
    if (sequenceFile.isEmpty())
        return true;
    CTextFile file(sequenceFile, CTextFile::modeRead);
    // A file with no lines is still read when it exists; only a missing file ends here.
    if (file.GetLineCount() == 0 && !QFileInfo(sequenceFile).isFile())
        return false;  // the text file has said so
    int count = 0;
    if (!file.ReadValue(1, valInt, &count) || count < 0) {
        LineError(file, 1);
        return false;
    }
    try {
        return ReadLayers(file, count, period, colorTable, out);
    } catch (const std::bad_alloc&) {
        // Running out of memory while the vectors grow ends in the message of that number, and the
        // read returns false.
        model::ShowError(61447);
        return false;
    }
}

namespace {

bool ReadLayers(CTextFile& file, int count, float period, const QString& colorTable,
                SliceRectangles& out)
{
    // z is the height reached so far; ReadBlock moves line past each block it reads.
    float z = 0.0f;
    int line = 2;
    for (int k = 0; k < count; ++k) {
        int id = 0;
        if (!file.ReadValue(line, valInt, &id)) {
            LineError(file, line);
            return false;
        }
        // Id 1 draws as one rectangle across the period and id 4 as one rectangle per partition;
        // any other id stops the read.
        if (id != 1 && id != 4) {
            model::ShowError(QStringLiteral("\nProhibited Layer ID %1 in line %2").arg(id).arg(line + 1));
            return false;
        }
        // The layer block's own reader: index blocks of every type, partitions of any number.
        CLayerData layer;
        if (!layer.ReadBlock(&file, &line, TRUE, 1.0f, -1.0f, 0,
                             CLayerData::dim1D)) {
            // The failure is reported one line before where ReadBlock left the counter.
            LineError(file, line - 1);
            return false;
        }
        const float t = layer.m_flThickness;
        if (id == 1) {
            // A layer at z = 0 with thickness 0.5 and period 2 gives {0, 0.5, 2, 0}: x1, upper z,
            // x2, lower z.
            out.rects.insert(out.rects.end(), {0.0f, z + t, period, z});
            out.colors.push_back(MediumColor(layer.m_medium1, k, colorTable));
        } else {
            float left = 0.0f;
            // Each partition runs from the previous m_flXPos to its own, as fractions of the
            // period. Positions 0.3 and 1.0 with period 2 give x from 0 to 0.6 and from 0.6 to 2.
            // The fallback colour comes from k, so all partitions of a layer share it.
            for (const CRefractionData& part : layer.m_arrAreas) {
                out.rects.insert(out.rects.end(), {period * left, z + t, period * part.m_flXPos, z});
                out.colors.push_back(MediumColor(part, k, colorTable));
                left = part.m_flXPos;
            }
        }
        z += t;
        // top is updated after every layer, so a read that stops later still gives the height
        // drawn so far.
        out.top = z;
    }
    return true;
}

}  // namespace

}  // namespace stack
