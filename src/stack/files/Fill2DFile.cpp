#include "stack/files/Fill2DFile.h"

#include <QFileInfo>

#include "model/TextFile.h"
#include "geometry/Palette.h"

namespace {

// "Error in Line" of the line (0-based) with its text and the reason.
QString LineProblem(const CTextFile& file, int line, const QString& reason)
{
    QString text;
    file.GetLine(line, text);
    return file.GetFilePath() + QStringLiteral("\n\nError in Line %1:\n").arg(line + 1) + text +
           QLatin1Char('\n') + reason;
}

// Adds one rectangle of a run in raster cells (columns c0 to c1, rows r0 to r1 from the bottom).
void AddCells(Fill2DPicture& picture, long long side, long long c0, long long r0, long long c1,
              long long r1, int value)
{
    const double s = static_cast<double>(side);
    picture.items.push_back(Fill2DItem{static_cast<float>(c0 / s), static_cast<float>(r0 / s),
                                       static_cast<float>(c1 / s), static_cast<float>(r1 / s),
                                       value});
}

}  // namespace

bool ReadFill2DFile(const QString& path, Fill2DPicture& picture)
{
    picture = Fill2DPicture();
    if (path.isEmpty())
        return true;
    CTextFile file(path, CTextFile::modeRead | CTextFile::typeText);
    const int lines = file.GetLineCount();
    if (lines == 0) {
        // Either the open failed, and CTextFile has said so, or the file holds no line at all.
        const QFileInfo info(path);
        if (!info.isFile() || !info.isReadable())
            return false;
    }
    int line = 0;
    int materials = 0;
    if (!file.ReadValue(line, valInt, &materials) || materials < 0) {
        picture.problem =
            lines == 0
                ? path + QStringLiteral("\n\nThe file holds no raster.")
                : LineProblem(file, line, QStringLiteral("expected the number of materials"));
        return true;
    }
    ++line;
    // The material list is skipped; it stops at the first entry line that does not read (a
    // wrong count in the file is thus forgiven), and a failed integer line is taken as the
    // raster line.
    for (int m = 1; m <= materials && line < lines; ++m) {
        int id = 0;
        if (!file.ReadValue(line, valInt, &id))
            break;
        ++line;
        float nk[2];
        const bool read = file.ReadValue(line, valFloat2, nk);
        ++line;
        if (!read)
            break;
    }

    int raster[2];
    if (!file.ReadValue(line, valIntPair, raster)) {
        picture.problem =
            line < lines
                ? LineProblem(
                      file, line,
                      QStringLiteral("expected the raster line \"M R\" (2^M x 2^M cells, R runs)"))
                : path + QStringLiteral("\n\nThe file ends before the raster line.");
        return true;
    }
    const int exponent = raster[0];
    const int runs = raster[1];
    if (exponent < 0 || exponent > kMaxFill2DExponent) {
        picture.problem = LineProblem(
            file, line, QStringLiteral("M must lie between 0 and %1").arg(kMaxFill2DExponent));
        return true;
    }
    if (runs < 0) {
        picture.problem = LineProblem(file, line, QStringLiteral("R must not be negative"));
        return true;
    }
    picture.exponent = exponent;
    picture.runsAnnounced = runs;
    const int rasterLine = line;
    ++line;

    // Runs: each makes at most three rectangles (the rest of its row, the full rows, the start
    // of its last row). The list grows with the lines that are there, never with R.
    const long long side = 1LL << exponent;
    long long c = 0, r = 0;
    for (long long k = 0; k < runs; ++k, ++line) {
        if (line >= lines) {
            picture.problem =
                file.GetFilePath() + QStringLiteral(
                                         "\n\nError in Line %1:\nthe raster line announces %2 "
                                         "runs, the file holds %3.")
                                         .arg(rasterLine + 1)
                                         .arg(runs)
                                         .arg(picture.runsRead);
            return true;
        }
        int run[2];
        if (!file.ReadValue(line, valIntPair, run)) {
            picture.problem =
                LineProblem(file, line, QStringLiteral("expected a run \"count value\""));
            return true;
        }
        const long long count = run[0];
        const int value = run[1];
        if (count < 0) {
            picture.problem =
                LineProblem(file, line, QStringLiteral("a run's count must not be negative"));
            return true;
        }
        if (c + count <= side) {
            AddCells(picture, side, c, r, c + count, r + 1, value);
            c += count;
            if (c == side) {
                ++r;
                c = 0;
            }
        } else {
            AddCells(picture, side, c, r, side, r + 1, value);
            ++r;
            const long long rest = count - (side - c);
            const long long full = rest / side;
            if (full >= 1)
                AddCells(picture, side, 0, r, side, r + full, value);
            r += full;
            c = rest - full * side;
            // Zero wide when the run ends at a row end, as the files have always been drawn.
            AddCells(picture, side, 0, r, c, r + 1, value);
        }
        ++picture.runsRead;
    }
    return true;
}

platform::COLORREF Fill2DColor(int value)
{
    constexpr int kEntries = static_cast<int>(sizeof g_crPalette16 / sizeof g_crPalette16[0]);
    return value >= 0 && value < kEntries ? g_crPalette16[value] : kFill2DFallbackColor;
}
