/*
 * Composes the lines of the board's control files and writes them: each input-file line pairs a
 * value padded to 20 characters with its comment, and files go through QSaveFile so a failed write
 * leaves the old file as it was.
 */
#include "board/ControlFiles.h"

#include <QFile>
#include <QSaveFile>
#include <cmath>

#include "board/BoardMessages.h"

namespace board {

QString CommentedLine(const QString& value, const QString& comment)
{
    return value.leftJustified(20) + QStringLiteral(" // ") + comment;
}

QStringList MainControlLines(const CBoardParams& p)
{
    const QChar q = QLatin1Char('\'');
    return {q + p.m_pathInputFile + q, q + p.m_pathGitterFile + q, q + p.m_pathOutCtrFile + q};
}

QStringList InputFileLines(const CBoardParams& p)
{
    // Only exactly 1 counts as true; any other nonzero BOOL is written as ".f.".
    const auto logical = [](BOOL b) { return b == 1 ? QStringLiteral(".t.") : QStringLiteral(".f."); };
    // In dynamic mode the order range is symmetric: m_iRoPlus 3 gives iomin -3; otherwise
    // m_iRoMinus is written as held.
    const int lowest = p.m_bDyn ? -p.m_iRoPlus : p.m_iRoMinus;
    return {
        CommentedLine(QString::number(lowest), QStringLiteral("iomin: minimum Rayleigh order")),
        CommentedLine(QString::number(p.m_iRoPlus), QStringLiteral("iomax: maximum Rayleigh order")),
        CommentedLine(FormatFixed(p.m_flTheta), QStringLiteral("theta_i: incidence angle")),
        CommentedLine(FormatFixed(p.m_flPhi), QStringLiteral("phi_i: azimuth angle")),
        CommentedLine(FormatFixed(p.m_flWavelength), QStringLiteral("lambda: wavelength in vacuum")),
        CommentedLine(logical(p.m_bCalcTE), QStringLiteral("pol_te: TE-calculation")),
        CommentedLine(logical(p.m_bCalcTM), QStringLiteral("pol_tm: TM-calculation")),
        CommentedLine(FormatFixed(double(p.m_flSpeed2D)), QStringLiteral("speed 2d")),
    };
}

int RoundWildcard(float value)
{
    // Halves round away from zero: 2.5 gives 3, -2.5 gives -3.
    return value >= 0.0f ? int(value + 0.5f) : int(value - 0.5f);
}

bool WriteLinesFile(const QString& path, const QStringList& lines, bool report)
{
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    for (const QString& line : lines) {
        if (!ok)
            break;
        const QByteArray bytes = line.toUtf8() + '\n';
        ok = file.write(bytes) == bytes.size();
    }
    // Commit runs only if every write succeeded; cancelWriting discards the temporary file, so the
    // existing file is untouched.
    ok = ok && file.commit();
    if (!ok) {
        file.cancelWriting();
        if (report)
            ShowError(QStringLiteral("Write Error"), path);
    }
    return ok;
}

bool CreateEmptyFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

}  // namespace board
