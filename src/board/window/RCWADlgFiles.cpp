// The board's work on files: the input file with the wildcard value, the wildcard record and
// kind of the active stack file, the n&k path check, the output-control lines the board reads,
// and "Show Angles", the diffraction-angle report of the board's values.
#include <QFile>
#include <QFileInfo>

#include "board/files/DiffractionAngles.h"
#include "model/MessageBox.h"
#include "board/files/ControlFiles.h"
#include "board/window/RCWAApp.h"
#include "board/window/RCWADlg.h"
#include "model/TextFile.h"
#include "platform/Programs.h"
#include "platform/SafeFile.h"

bool CRCWADlg::HasStackFile() const
{
    return !m_pathGitterFile.isEmpty() && m_pathGitterFile != QLatin1String("not load");
}

BOOL CRCWADlg::WriteInputFile()
{
    CTextFile input(m_pathInputFile, CTextFile::modeCreate | CTextFile::modeWrite);
    if (!board::AppendInputValues(input, *this) || !input.Save())
        return FALSE;
    if (m_bProjectMode || m_iStackWildcardLine < 0)
        return TRUE;

    CTextFile stack(m_pathGitterFile);
    int type = -1;
    // The file may have changed since the board looked at it: write only into the line the
    // board knows as the wildcard line.
    if (stack.GetWildcardLine(&type) != m_iStackWildcardLine || type != m_iStackWildcardType)
        return TRUE;
    const float factor = m_bH_D ? board::WildcardFactor(stack) : 1.0f;
    const float value = m_flGpFix * factor;
    if (m_iStackWildcardType == valInt) {
        const int rounded = board::RoundWildcard(value);
        stack.ReplaceValue(m_iStackWildcardLine, valInt, &rounded);
    } else {
        stack.ReplaceValue(m_iStackWildcardLine, valFloat, &value);
    }
    stack.Save();
    return TRUE;
}

void CRCWADlg::ReadStackWildcard()
{
    if (!HasStackFile())
        return;
    CTextFile stack(m_pathGitterFile, CTextFile::modeRead);
    int type = -1;
    m_iStackWildcardLine = stack.GetWildcardLine(&type);
    m_iStackWildcardType = type;
}

void CRCWADlg::CheckStackType()
{
    if (m_pathGitterFile == QLatin1String("not load")) {
        SetMethod(model::Method::Classic1D);
        return;
    }
    QString kind;
    {
        CTextFile stack(m_pathGitterFile, CTextFile::modeRead);
        // A file that could not be read has been reported; that it is no stack says nothing
        // more.
        if (!stack.IsOpen())
            return;
        if (!stack.ReadValue(0, valString, &kind))
            kind = QFileInfo(m_pathGitterFile).absoluteFilePath();
    }
    if (m_bProjectMode)
        return;
    const std::optional<model::Method> method = board::MethodFromStackKind(kind, Method());
    if (!method)
        model::ShowError(QStringLiteral("This is not a valid Talven stack file"));
    else
        SetMethod(*method);
    UpdateData(FALSE);
}

void CRCWADlg::UpdateNearFieldButton()
{
    // Lines 10 to 13 of the output-control file name the diffraction-matrix files ("0": none).
    // A file that cannot be read names none; the board's start and the output editor have
    // said so already, as the first to read it.
    if (!platform::IsReadableFile(m_pathOutCtrFile)) {
        EnableControl("nearFieldButton", false);
        return;
    }
    CTextFile output(m_pathOutCtrFile, CTextFile::modeRead);
    bool any = false;
    for (int line = 10; line <= 13; ++line) {
        QString name;
        output.ReadValue(line, valString, &name);
        if (name != QLatin1String("0"))
            any = true;
    }
    EnableControl("nearFieldButton", any);
}

BOOL CRCWADlg::CheckNKPath(const QString& path, const QString& folder, QString& result)
{
    if (platform::IsReadableFile(path))
        return FALSE;
    // A path read from a file may hold either separator.
    const int cut =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    result = folder + path.mid(cut + 1);
    if (platform::IsReadableFile(result)) {
        result = QLatin1Char('\'') + result + QLatin1Char('\'');
        return TRUE;
    }
    model::ShowError(QStringLiteral("n&k File does not exist: "), result);
    return FALSE;
}

void CRCWADlg::OnShowAngles()
{
    if (RefusedDuringRun())
        return;
    // A "New" that saved nothing leaves the button on and no stack to take the periods from;
    // an older report would show another stack's orders.
    if (!HasStackFile()) {
        model::ShowError(QStringLiteral("No stack file is selected"));
        return;
    }
    WriteDiffractionAngles();
    // A refused value leaves the previous report, which is shown all the same.
    platform::OpenInTextEditor(
        theApp.m_pathInstallDir + QLatin1Char('/') + board::kDiffractionReportName, false);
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
