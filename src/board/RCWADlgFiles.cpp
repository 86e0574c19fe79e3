// The board's work on files: the input file with the wildcard value, the wildcard record and
// kind of the active stack file, the n&k path check, the output-control lines the board reads.
#include <QFile>
#include <QFileInfo>

#include "board/BoardMessages.h"
#include "board/ControlFiles.h"
#include "board/RCWADlg.h"

BOOL CRCWADlg::WriteInputFile()
{
    if (!board::WriteLinesFile(m_pathInputFile, board::InputFileLines(*this)))
        return FALSE;
    // Wildcard value: later, through the control text file.
    return TRUE;
}

void CRCWADlg::ReadStackWildcard()
{
}

void CRCWADlg::CheckStackType()
{
    if (m_pathGitterFile == QLatin1String("not load")) {
        m_iRCWA_ProgNo = 0;
        return;
    }
}

void CRCWADlg::UpdateNearFieldButton()
{
}

BOOL CRCWADlg::CheckNKPath(const QString& path, const QString& folder, QString& result)
{
    if (QFile(path).open(QIODevice::ReadOnly))
        return FALSE;
    const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    result = folder + path.mid(cut + 1);
    if (QFile(result).open(QIODevice::ReadOnly)) {
        result = QLatin1Char('\'') + result + QLatin1Char('\'');
        return TRUE;
    }
    board::ShowError(QStringLiteral("n&k File does not exist: ") + result);
    return FALSE;
}
