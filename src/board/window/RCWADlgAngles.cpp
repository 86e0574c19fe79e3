// "Show Angles": the diffraction-angle report of the board's values, opened in the editor.
#include "board/files/DiffractionAngles.h"
#include "board/window/RCWAApp.h"
#include "board/window/RCWADlg.h"
#include "platform/Programs.h"

void CRCWADlg::OnShowAngles()
{
    WriteDiffractionAngles();
    // A refused value leaves the previous report, which is shown all the same.
    platform::OpenInTextEditor(theApp.m_pathInstallDir + QLatin1Char('/') + board::kDiffractionReportName,
                               false);
}

void CRCWADlg::WriteDiffractionAngles()
{
    if (!UpdateData(TRUE))
        return;
    board::WriteDiffractionAngles(*this, theApp.m_pathInstallDir + QLatin1Char('/') +
                                             board::kDiffractionReportName);
}

BOOL CRCWADlg::InterpolateNK(const QString& path, float wavelength, float* n, float* k)
{
    return board::InterpolateNK(path, wavelength, n, k) ? TRUE : FALSE;
}
