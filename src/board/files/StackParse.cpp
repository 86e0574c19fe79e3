// The parse of a selected stack file: n&k files that have moved are found again in the
// NKData folder and their file-name lines rewritten.
#include <QString>
#include <algorithm>
#include <memory>
#include <new>

#include "board/files/ActiveFile.h"
#include "model/BoardHooks.h"
#include "model/LayerData.h"
#include "model/MessageBox.h"
#include "model/RefractionData.h"
#include "model/TextFile.h"
#include "platform/MessageBox.h"

namespace board {

namespace {

// The parse's work on one open file.
class NKFixer {
public:
    NKFixer(CTextFile& file, const QString& folder, const CheckNKFunction& check)
        : m_file(file), m_folder(folder), m_check(check)
    {
    }

    // Checks a medium whose block starts at blockLine (its file name stands in the next line).
    void CheckAt(const CRefractionData& medium, int blockLine)
    {
        if (medium.m_iType != CRefractionData::riFile)
            return;
        QString result;
        if (m_check(medium.m_pathIndexFile, m_folder, result) &&
            m_file.ReplaceLine(blockLine + 1, result))
            ++m_replaced;
    }

    // Checks a medium of a layer block read from [first, end): its file-name line is the
    // string line after a type line of 1 that names the medium's file.
    void CheckInBlock(const CRefractionData& medium, int first, int end)
    {
        if (medium.m_iType != CRefractionData::riFile)
            return;
        QString result;
        if (!m_check(medium.m_pathIndexFile, m_folder, result))
            return;
        for (int i = first + 1; i < end && i < m_file.GetLineCount(); ++i) {
            int type = -1;
            QString name;
            if (m_file.ReadValue(i - 1, valInt, &type) && type == CRefractionData::riFile &&
                m_file.ReadValue(i, valString, &name) && name == medium.m_pathIndexFile &&
                m_file.ReplaceLine(i, result))
                ++m_replaced;
        }
    }

    int replaced() const { return m_replaced; }

private:
    CTextFile& m_file;
    QString m_folder;
    const CheckNKFunction& m_check;
    int m_replaced = 0;
};

void CheckLayer(NKFixer& fix, const CLayerData& layer, model::Method method, int first,
                int end)
{
    auto check = [&](const CRefractionData& m) { fix.CheckInBlock(m, first, end); };
    switch (layer.m_iType) {
    case CLayerData::ltThinFilm:
    case CLayerData::ltFill2D:
        check(layer.m_medium1);
        break;
    case CLayerData::ltRFPolygon:
    case CLayerData::ltRFSinus:
        check(layer.m_medium1);
        if (method != model::Method::CMethod1D)
            check(layer.m_medium2);
        break;
    case CLayerData::ltRCWADiscrete:
        if (method == model::Method::CMethod1D)
            check(layer.m_medium1);
        else
            for (const CRefractionData& area : layer.m_arrAreas)
                check(area);
        break;
    case CLayerData::ltSlicingPolygon:
    case CLayerData::ltSlicingFourier:
    case CLayerData::ltCone3D:
        check(layer.m_medium1);
        check(layer.m_medium2);
        break;
    case CLayerData::ltEllipse:
        check(layer.m_medium1);
        check(layer.m_medium2);
        if (layer.m_bSecondEllipse)
            check(layer.m_medium3);
        break;
    case CLayerData::ltPatch:
        // The patches, and the medium of the background.
        for (const CRefractionData& patch : layer.m_arrAreas)
            check(patch);
        check(layer.m_medium1);
        break;
    default:
        break;
    }
}

}  // namespace

StackParseResult ParseStackNKPaths(const QString& stackPath, model::Method method,
                                   const QString& nkFolder, const CheckNKFunction& checkNK)
{
    StackParseResult r;
    CTextFile file(stackPath, CTextFile::modeReadWrite);
    if (!file.IsOpen())
        return r;  // the text file has said why; only part of a file is never rewritten
    NKFixer fix(file, nkFolder, checkNK);
    int c = 0;
    QString kind;
    if (!file.ReadValue(c++, valString, &kind)) {
        r.linesReplaced = fix.replaced();
        return r;
    }
    for (;;) {
        r.parse2D = method == model::Method::TwoD;
        float periodX = 0.0f;
        float periodY = 0.0f;
        if (!file.ReadValue(c++, valFloat, &periodX))
            break;
        if (r.parse2D) {
            if (!file.ReadValue(c++, valFloat, &periodY))
                break;
            if (kind.size() <= 8) {
                model::ShowWarning(
                    QStringLiteral("Talven has identified an old 2d_Stack format. The file cannot "
                                   "be read into an older Talven version after saving !"));
                r.zeta = 0.0f;
                r.new2DFormat = false;
            } else if (!file.ReadValue(c++, valFloat, &r.zeta)) {
                break;
            }
        }
        int layers = 0;
        if (!file.ReadValue(c++, valInt, &layers))
            break;

        bool halfSpacesRead = true;
        for (int side = 0; side < 2 && halfSpacesRead; ++side) {
            CRefractionData medium;
            const int blockLine = c;
            if (!medium.ReadBlock(&file, &c)) {
                halfSpacesRead = false;
                break;
            }
            fix.CheckAt(medium, blockLine);
            if (!file.ReadValue(c++, valFloat, &r.halfSpaceThickness))
                halfSpacesRead = false;
        }
        if (!halfSpacesRead)
            break;

        bool lastFailed = false;
        for (int i = 0; i < layers; ++i) {
            // A count larger than the file can hold ends at the file's end.
            if (c >= file.GetLineCount()) {
                lastFailed = true;
                break;
            }
            std::unique_ptr<CLayerData> layer(new (std::nothrow) CLayerData);
            if (!layer) {
                model::ShowError(61447);
                break;
            }
            const int first = c;
            const BOOL ok = layer->ReadBlock(&file, &c, r.new2DFormat, periodX,
                                             r.parse2D ? periodY : 0.0f,
                                             method == model::Method::CMethod1D ? 1 : 0,
                                             r.parse2D ? CLayerData::dim2D : CLayerData::dim1D);
            CheckLayer(fix, *layer, method, first, std::max(c, first + 1));
            lastFailed = !ok;
            if (c <= first)
                c = first + 1;  // never read the same block twice
        }
        if (lastFailed) {
            QString text = stackPath + QString::asprintf("\n\nError in Line %d:\n", c);
            QString before;
            if (c > 0 && file.GetLine(c - 1, before))
                text += before;
            model::ShowError(text);
        }
        if (!file.ReadValue(c++, valString, &kind))
            break;
    }
    r.linesReplaced = fix.replaced();
    // Written back (by the text file) only when a line was replaced.
    if (r.linesReplaced > 0)
        file.Save();
    return r;
}

}  // namespace board
