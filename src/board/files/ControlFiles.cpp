#include "board/files/ControlFiles.h"

#include <limits>

#include "model/FileText.h"
#include "model/TextFile.h"
#include "platform/SafeFile.h"


namespace board {

QStringList MainControlLines(const CBoardParams& p)
{
    const QChar q = QLatin1Char('\'');
    return {q + p.m_pathInputFile + q, q + p.m_pathGitterFile + q, q + p.m_pathOutCtrFile + q};
}

bool WriteMainControlFile(const QString& path, const CBoardParams& p)
{
    // The three lines take the old file's place in one replace: a solver started at any moment
    // finds the old lines or the new ones, never an empty file. The callers say what failed.
    QByteArray bytes;
    for (const QString& line : MainControlLines(p)) {
        const QByteArray text = model::EncodeFileText(line, QStringView());
        if (text.contains('\n') || text.contains('\r'))
            return false;
        bytes += text;
        bytes += '\n';
    }
    return platform::WriteFileAtomically(path, bytes);
}

bool AppendInputValues(CTextFile& file, const CBoardParams& p)
{
    const int lowest = p.m_bDyn ? -p.m_iRoPlus : p.m_iRoMinus;
    const int te = p.m_bCalcTE;
    const int tm = p.m_bCalcTM;
    const float speed = p.m_flSpeed2D;
    return file.AppendValue(valInt, &lowest, "iomin: minimum Rayleigh order") &&
           file.AppendValue(valInt, &p.m_iRoPlus, "iomax: maximum Rayleigh order") &&
           file.AppendValue(valDouble, &p.m_flTheta, "theta_i: incidence angle") &&
           file.AppendValue(valDouble, &p.m_flPhi, "phi_i: azimuth angle") &&
           file.AppendValue(valDouble, &p.m_flWavelength, "lambda: wavelength in vacuum") &&
           file.AppendValue(valLogical, &te, "pol_te: TE-calculation") &&
           file.AppendValue(valLogical, &tm, "pol_tm: TM-calculation") &&
           file.AppendValue(valFloat, &speed, "speed 2d");
}

float WildcardFactor(const CTextFile& stack)
{
    QString kind;
    const int line = stack.ReadValue(0, valString, &kind) && kind == QLatin1String("2D_Stack_l") ? 2 : 1;
    float period = 1.0f;
    if (!stack.ReadValue(line, valFloat, &period))
        return 1.0f;
    return period;
}

int RoundWildcard(float value)
{
    // A value beyond the integers is held at the largest one rather than left undefined.
    const double rounded = value >= 0.0f ? double(value) + 0.5 : double(value) - 0.5;
    if (rounded >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (rounded <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(rounded);
}

}  // namespace board
