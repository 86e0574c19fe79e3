/*
 * Cuts a cone layer into ellipse slices and writes them as a 2D sequence text file.
 * WriteConeSequence resolves the file name against the stack folder through ConeSequencePath. If a
 * file that does not start with the sequence header already exists, it asks before replacing it.
 * It then fills a new CTextFile through AppendConeSequence, which takes its slices from ConeSlices
 * and scales them by the periods. The text file is saved only when every line was appended;
 * otherwise it is discarded.
 */
#include "stack/layer/ConeSlicing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "model/FileText.h"
#include "model/LayerData.h"
#include "model/MessageBox.h"
#include "model/TextFile.h"
#include "platform/MessageBox.h"
#include "platform/SafeFile.h"
#include "geometry/SuperEllipse.h"

namespace stack {

namespace {

// The same header is written as the file's first value and checked when a file is about to be
// replaced; in the file it appears in single quotes.
const char* const kSequenceHeader = "2D_Stack_Sequence";

// Whether the file's first line is the header of a 2D sequence file (blanks before it, a CR
// after it and what a Windows editor adds do not count, as for every control file).
bool IsTwoDSequenceFile(const QString& path)
{
    QFile file;
    if (!platform::OpenRegularFile(file, path, QIODevice::ReadOnly))
        return false;
    QByteArray line;
    // Reads lines of at most 4096 bytes until one is non-blank after trimming; first tells
    // CutToFileText that the line is the file's first. When CutToFileText reports true for a blank
    // line, the file does not count as a sequence file.
    for (bool first = true; line.isEmpty() && !file.atEnd(); first = false) {
        line = file.readLine(4096);
        if (model::CutToFileText(line, first) && line.trimmed().isEmpty())
            return false;
        line = line.trimmed();
    }
    // Accepts the quoted header alone or followed by a space and anything else.
    return line == QByteArray("'") + kSequenceHeader + "'" ||
           line.startsWith(QByteArray("'") + kSequenceHeader + "' ");
}

}  // namespace

std::vector<ConeSlice> ConeSlices(const CLayerData& cone)
{
    // The rule the cone page's preview shows each slice with.
    geometry::Cone shape;
    // Each end ellipse is given as shifts, diameters, rotation angle and power.
    shape.bottom = {cone.m_flCDx1, cone.m_flCDy1, cone.m_flSx1,
                    cone.m_flSy1,  cone.m_flAngle1, cone.m_flPower1};
    shape.top = {cone.m_flCDx2, cone.m_flCDy2, cone.m_flSx2,
                 cone.m_flSy2,  cone.m_flAngle2, cone.m_flPower2};
    shape.verticalPower = cone.m_flPowerVertical;
    shape.slices = cone.m_iSlices;
    std::vector<ConeSlice> slices;
    for (const geometry::SuperEllipse& e : geometry::ConeSlices(shape)) {
        auto f = [](double v) { return static_cast<float>(v); };
        // The doubles are narrowed to float, and power comes before angle here, unlike in the
        // shape's ellipses.
        slices.push_back({f(e.dx), f(e.dy), f(e.sx), f(e.sy), f(e.power), f(e.angle)});
    }
    return slices;
}

bool AppendConeSequence(CTextFile& file, const CLayerData& cone, float periodX, float periodY)
{
    const QString header = QString::fromLatin1(kSequenceHeader);
    int count = cone.m_iSlices;
    bool ok = file.AppendValue(valString, &header) &&
              file.AppendValue(valInt, &count, "Number of Layers");
    // Each slice is a single-ellipse block as the layer reader reads identifier 9.
    const int identifier = cone.m_bOrthogonal ? 9 : -9;
    // The file holds the record's resolution plus 3; for example, 2 is written as 5.
    const int resolution = cone.m_iResolution + 3;
    // The cone's thickness is shared equally: 1.0 over 4 slices gives 0.25 per slice. With no
    // slices the division is skipped.
    const float thickness = count > 0 ? cone.m_flThickness / static_cast<float>(count) : 0.0f;
    int number = 0;
    for (const ConeSlice& s : ConeSlices(cone)) {
        // Stops at the first failed append, so AppendConeSequence returns false.
        if (!ok)
            break;
        ++number;
        // The number is right-aligned in four characters, so slice 3 reads "#####Slice #:   3
        // #####".
        const QString slice = QStringLiteral("#####Slice #:%1 #####").arg(number, 4);
        // Relative values become lengths: periodX 2.0 and cdx 0.1 give 0.2.
        const float geometry[4] = {periodX * s.cdx, periodY * s.cdy, periodX * s.sx,
                                   periodY * s.sy};
        ok = file.AppendValue(valInt, &identifier, slice) && cone.m_medium1.WriteBlock(&file) &&
             cone.m_medium2.WriteBlock(&file) &&
             file.AppendValue(valFloat, &s.power, "Ellipse Power") &&
             file.AppendValue(valFloat4, geometry, "CDx,CDy,Sx,Sy Top") &&
             file.AppendValue(valFloat, &s.angle, "Rotation Angle") &&
             file.AppendValue(valInt, &resolution, "Ellipse Resolution Power") &&
             file.AppendValue(valFloat, &thickness, "Layer Thickness Ellipse           #####");
    }
    return ok;
}

QString ConeSequencePath(const QString& name, const QString& stackFolder)
{
    // Empty names, absolute paths and stacks without a folder keep the name as given. Otherwise
    // "cone.seq" with folder "/a" becomes "/a/cone.seq".
    if (name.isEmpty() || QFileInfo(name).isAbsolute() || stackFolder.isEmpty())
        return name;
    return QDir(stackFolder).filePath(name);
}

ConeWriteResult WriteConeSequence(QWidget* owner, const CLayerData& cone, float periodX,
                                  float periodY, const QString& stackFolder)
{
    if (cone.m_pathSequenceFile.isEmpty()) {
        model::ShowError(QStringLiteral("Specify a sequence file to save the sliced Cone"));
        return ConeWriteResult::NoName;
    }
    const QString path = ConeSequencePath(cone.m_pathSequenceFile, stackFolder);
    const QFileInfo info(path);
    // A name taken from someone's stack file must not silently replace an unrelated file.
    if (info.isFile() && !IsTwoDSequenceFile(path) &&
        platform::QuestionBox(
            owner,
            path + QStringLiteral("\nis not a 2D sequence file. Replace it by the sliced Cone?"),
            QStringLiteral("Cone 3D"), platform::MB_YESNO | platform::MB_DEFBUTTON2) !=
            platform::IDYES)
        return ConeWriteResult::Declined;

    CTextFile file(path, CTextFile::modeCreate | CTextFile::typeText);
    if (!AppendConeSequence(file, cone, periodX, periodY)) {
        // The discarded file leaves any existing file as it was before the failed write.
        file.Discard();
        model::ShowError(QStringLiteral("Write Error\n"), path);
        return ConeWriteResult::Failed;
    }
    // A failed save returns Failed without showing a message here.
    return file.Save() ? ConeWriteResult::Written : ConeWriteResult::Failed;
}

}  // namespace stack
