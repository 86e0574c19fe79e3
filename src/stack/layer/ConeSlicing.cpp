#include "stack/layer/ConeSlicing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "model/LayerData.h"
#include "model/MessageBox.h"
#include "model/TextFile.h"
#include "platform/MessageBox.h"

namespace stack {

namespace {

const char* const kSequenceHeader = "2D_Stack_Sequence";

// The bottom value moved towards the top by |difference|^power × t, in the direction of the
// difference: the power shapes how the diameter narrows or widens with the height.
float PoweredStep(float bottom, float top, float power, float t)
{
    const float difference = top - bottom;
    const float step = static_cast<float>(std::pow(static_cast<double>(std::fabs(difference)),
                                                   static_cast<double>(power))) *
                       t;
    return difference >= 0.0f ? bottom + step : bottom - step;
}

float Linear(float bottom, float top, float t)
{
    return bottom + (top - bottom) * t;
}

// Whether the file's first line is the header of a 2D sequence file (blanks before it and a
// CR after it do not count, as for every control file).
bool IsTwoDSequenceFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray line;
    while (line.isEmpty() && !file.atEnd())
        line = file.readLine(4096).trimmed();
    return line == QByteArray("'") + kSequenceHeader + "'" ||
           line.startsWith(QByteArray("'") + kSequenceHeader + "' ");
}

}  // namespace

std::vector<ConeSlice> ConeSlices(const CLayerData& cone)
{
    std::vector<ConeSlice> slices;
    const int n = cone.m_iSlices;
    if (n <= 0)
        return slices;
    slices.reserve(static_cast<size_t>(n));
    const float pv = cone.m_flPowerVertical;
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(2 * i - 1) / static_cast<float>(2 * n);
        ConeSlice s;
        s.cdx = std::max(0.0f, PoweredStep(cone.m_flCDx1, cone.m_flCDx2, pv, t));
        s.cdy = std::max(0.0f, PoweredStep(cone.m_flCDy1, cone.m_flCDy2, pv, t));
        s.sx = Linear(cone.m_flSx1, cone.m_flSx2, t);
        s.sy = Linear(cone.m_flSy1, cone.m_flSy2, t);
        s.power = Linear(cone.m_flPower1, cone.m_flPower2, t);
        s.angle = Linear(cone.m_flAngle1, cone.m_flAngle2, t);
        slices.push_back(s);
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
    const int resolution = cone.m_iResolution + 3;
    const float thickness = count > 0 ? cone.m_flThickness / static_cast<float>(count) : 0.0f;
    int number = 0;
    for (const ConeSlice& s : ConeSlices(cone)) {
        if (!ok)
            break;
        ++number;
        const QString slice = QStringLiteral("#####Slice #:%1 #####").arg(number, 4);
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
    if (name.isEmpty() || QFileInfo(name).isAbsolute() || stackFolder.isEmpty())
        return name;
    return QDir(stackFolder).filePath(name);
}

ConeWriteResult WriteConeSequence(QWidget* owner, const CLayerData& cone, float periodX,
                                  float periodY, const QString& stackFolder)
{
    if (cone.m_pathSequenceFile.isEmpty()) {
        ShowMessageBox(QStringLiteral("Specify a sequence file to save the sliced Cone"),
                       QString(), 102, platform::MB_TASKMODAL | platform::MB_ICONERROR);
        return ConeWriteResult::NoName;
    }
    const QString path = ConeSequencePath(cone.m_pathSequenceFile, stackFolder);
    const QFileInfo info(path);
    // A name taken from someone's stack file must not silently replace an unrelated file.
    if (info.isFile() && !IsTwoDSequenceFile(path) &&
        platform::ShowPlatformMessageBox(
            owner,
            path + QStringLiteral("\nis not a 2D sequence file. Replace it by the sliced Cone?"),
            QStringLiteral("Cone 3D"),
            platform::MB_YESNO | platform::MB_ICONQUESTION | platform::MB_DEFBUTTON2) !=
            platform::IDYES)
        return ConeWriteResult::Declined;

    CTextFile file(path, CTextFile::modeCreate | CTextFile::typeText);
    if (!AppendConeSequence(file, cone, periodX, periodY)) {
        file.Discard();
        ShowMessageBox(QStringLiteral("Write Error\n"), path, 102,
                       platform::MB_TASKMODAL | platform::MB_ICONERROR);
        return ConeWriteResult::Failed;
    }
    return file.Save() ? ConeWriteResult::Written : ConeWriteResult::Failed;
}

}  // namespace stack
