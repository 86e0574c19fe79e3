// The output editor's rules: what the state allows, which controls are live, and the values
// composed for the file. No file access here.
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <limits>

#include "board/output/OutputControl.h"

COutputControl::COutputControl() = default;

// Falls back to plain efficiency where the choice does not fit the board: effTotal under
// Classic1D, effComplex unless every result goes into one file, and effElli under Classic1D unless
// both TE and TM are computed.
void COutputControl::ApplyRules(const OutputBoardValues& board)
{
    if (board.method == model::Method::Classic1D && m_iEff == effTotal)
        m_iEff = effEfficiency;
    if (m_iEff == effComplex && m_iSplit != splitAllInOne)
        m_iEff = effEfficiency;
    else if (board.method == model::Method::Classic1D && m_iEff == effElli &&
             !(board.calcTE && board.calcTM))
        m_iEff = effEfficiency;
}

// Builds only the enabled flags and captions from the state and the board; it changes nothing, so
// calling ApplyRules first keeps the radios and the stored choice in agreement.
OutputControlView COutputControl::View(const OutputBoardValues& board) const
{
    OutputControlView v;
    auto& e = v.enabled;
    using model::Method;
    const bool classic = board.method == Method::Classic1D;
    const bool conical = board.method == Method::Conical1D;
    const bool twoD = board.method == Method::TwoD;
    const bool project = board.projectMode != 0;

    // One of "Reflection" and "Transmission" always stays ticked.
    e["transmissionCheck"] = m_bReflection != 0;
    // The boxes are crossed: each can be changed only while the other is ticked, so the last
    // ticked box is locked.
    e["reflectionCheck"] = m_bTransmission != 0;

    // With no file output, the new/append and format radios have nothing to act on.
    const bool fileOutput = m_iSplit != splitNone;
    for (const char* name : {"newFileRadio", "appendRadio", "floatRadio", "fixRadio", "sciRadio",
                             "digits4Radio", "digits8Radio"})
        e[QLatin1String(name)] = fileOutput;

    if (classic) {
        v.captions["rMatrixTeFileCheck"] = QStringLiteral("Filename R-Matrix TE");
        v.captions["tMatrixTeFileCheck"] = QStringLiteral("Filename T-Matrix TE");
    } else if (conical) {
        v.captions["rMatrixTeFileCheck"] = QStringLiteral("Filename R-Matrix");
        v.captions["tMatrixTeFileCheck"] = QStringLiteral("Filename T-Matrix");
    }

    // TE matrix boxes belong to the classic and conical methods, TM boxes to classic only; project
    // mode and the parallel loop lock them all.
    const bool matrixLocked = project || board.parallelLoop;
    e["rMatrixTeFileCheck"] = !matrixLocked && (classic || conical);
    e["tMatrixTeFileCheck"] = e["rMatrixTeFileCheck"];
    e["rMatrixTmFileCheck"] = !matrixLocked && classic;
    e["tMatrixTmFileCheck"] = e["rMatrixTmFileCheck"];

    // Under the conical method the names stay editable whether or not the box is ticked.
    const bool rte = (m_bMatrix[0] && classic) || conical;
    const bool tte = (m_bMatrix[2] && classic) || conical;
    e["rMatrixTeFileEdit"] = e["chooseRMatrixTeFileButton"] = rte;
    e["tMatrixTeFileEdit"] = e["chooseTMatrixTeFileButton"] = tte;
    e["rMatrixTmFileEdit"] = e["chooseRMatrixTmFileButton"] = m_bMatrix[1] && classic;
    e["tMatrixTmFileEdit"] = e["chooseTMatrixTmFileButton"] = m_bMatrix[3] && classic;

    e["projectFileEdit"] = e["chooseProjectFileButton"] = m_bProjectFile != 0;

    e["totalEfficiencyRadio"] = (conical || twoD) && !project;
    e["complexValueRadio"] = m_iSplit == splitAllInOne;
    e["tanPsiCosDeltaRadio"] = twoD || (board.calcTE && board.calcTM);

    v.captions["projectFileCheck"] =
        project ? QStringLiteral("Stack File") : QStringLiteral("Project File");

    // Angles are offered only in project mode, as Read turns effAngles back to plain efficiency
    // outside it.
    e["diffractionAnglesRadio"] = project;
    e["noOutputFileRadio"] = !project;
    e["getPropagatingOrdersButton"] = !project;
    e["singleFilesRadio"] = !project && !board.parallelLoop;

    e["yMinimumOrderEdit"] = e["yMaximumOrderEdit"] = twoD;
    return v;
}

// Worked: both parts, all in one file, appending gives 3+3 = 6; with New File, -6; reflection
// alone in single files gives -1. With neither ticked it returns 0, which Read takes as 6.
int COutputControl::ComposeIOut() const
{
    int parts = 0;
    if (m_bReflection && m_bTransmission)
        parts = 3;
    else if (m_bReflection)
        parts = 1;
    else if (m_bTransmission)
        parts = 2;
    if (parts == 0)
        return 0;
    const int iout = (m_iSplit == splitSingle ? 0 : 3) + parts;
    return m_iAppend == 1 ? iout : -iout;
}

// Read inverts this: style is (code-1)/2, an odd code means digits8. Style 1 with digits4 gives 4,
// and (4-1)/2 = 1 with an even code reads back as digits4; codes run 1 to 6.
int COutputControl::ComposeFormatCode() const
{
    const int style = qBound(0, m_iStyle, 2);
    return 2 * style + (m_iDigits == digits8 ? 1 : 2);
}

// "0" marks no file, as Read treats "0" and an empty name alike; an index outside 0 to 3 also
// gives "0".
QString COutputControl::MatrixLine(int i) const
{
    if (i < 0 || i > 3 || !m_bMatrix[i] || m_strMatrix[i].isEmpty())
        return QStringLiteral("0");
    return m_strMatrix[i];
}

QString COutputControl::ProjectLine() const
{
    if (!m_bProjectFile || m_strProjectFile.isEmpty())
        return QStringLiteral("0");
    return m_strProjectFile;
}

QString ForcedProjectExtension(bool projectMode)
{
    return projectMode ? QStringLiteral(".tst") : QStringLiteral(".tpr");
}

// Everything from the name's first point on is replaced: "dir.v2/run.a.b" becomes
// "dir.v2/run.tpr". A name that begins with its point, such as ".cfg", keeps it whole and becomes
// ".cfg.tpr".
QString ForceProjectExtension(const QString& name, bool projectMode)
{
    // Only the file name is looked at: a point in a folder name is no extension.
    const int sep = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const int nameStart = sep + 1;
    const int point = name.indexOf(QLatin1Char('.'), nameStart);
    QString stem = name;
    if (point > nameStart)
        stem.truncate(point);
    return stem + ForcedProjectExtension(projectMode);
}

// The orders lie between -(1+sin θ)·period/λ and (1-sin θ)·period/λ, truncated toward zero.
// Worked: period 1, θ 30°, λ 0.6 give -2.5 and 0.83, so -2 and 0.
bool PropagativeOrders(float period, double thetaDeg, double lambdaUm, int* minOrder,
                       int* maxOrder)
{
    if (!std::isfinite(period) || !std::isfinite(thetaDeg) || !std::isfinite(lambdaUm) ||
        lambdaUm <= 0.0)
        return false;
    // The program has always used 3.14159 here; keep it so the orders do not shift.
    const float s = static_cast<float>(std::sin(thetaDeg * 3.14159 / 180.0));
    const float lower = (s + 1.0f) * period;
    const float upper = (1.0f - s) * period;
    const float lo = static_cast<float>(-static_cast<double>(lower) / lambdaUm);
    const float hi = static_cast<float>(static_cast<double>(upper) / lambdaUm);
    // Outside int range the truncation has no meaning.
    constexpr float limit = 2147483520.0f;  // largest float below 2^31
    // Converting a float outside the int range is undefined, so such a bound is refused instead.
    if (!std::isfinite(lo) || !std::isfinite(hi) || std::fabs(lo) > limit || std::fabs(hi) > limit)
        return false;
    *minOrder = static_cast<int>(lo);
    *maxOrder = static_cast<int>(hi);
    return true;
}

// The whole line is built here, because ReplaceOutCtrResultLine replaces the result-file line as a
// block of text rather than as a value.
QString ResultFileLine(const QString& name)
{
    return QStringLiteral("'") + name + QStringLiteral("'   \\* name of the result file *\\");
}
