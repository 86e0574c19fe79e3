// The board's active stack or project file and its output-control file: choosing them,
// the stack editor's New and Edit, the parse of a selected stack file, and the output editor.
#include <QFileInfo>

#include "board/files/ActiveFile.h"
#include "board/files/ResultExtraction.h"
#include "board/runs/AppendDuringRun.h"
#include "board/window/BoardViewHooks.h"
#include "board/output/DlgOutput.h"
#include "board/output/OutputControl.h"
#include "board/settings/PickerFolders.h"
#include "board/window/RCWAApp.h"
#include "board/window/RCWADlg.h"
#include "model/MessageBox.h"
#include "platform/MessageBox.h"
#include "platform/Settings.h"

void CRCWADlg::EnableActiveFileControls(bool showAngles)
{
    for (const char* name : {"stackEditorButton", "stackNotepadButton", "activeStackFileLabel",
                             "selectResultFileButton", "editResultFileNotepadButton"})
        EnableControl(name, true);
    EnableMenuItem("resultFileAction", true);
    EnableControl("showAnglesButton", showAngles);
    EnableMenuItem("showAnglesAction", showAngles);
}

void CRCWADlg::OnSelectStack()
{
    if (RefusedDuringRun())
        return;
    // The kind, the wildcard line and the parse each read the chosen file: a file that cannot
    // be read is reported once.
    const platform::ErrorsShownOnce once;
    if (!UpdateData(TRUE))
        return;
    const QString filter =
        m_bProjectMode
            ? QStringLiteral("Talven Project Files (*.tpr);;Stack Files (*.txt *.tst)")
            : QStringLiteral("Stack Files (*.txt *.tst);;Talven Project Files (*.tpr)");
    const QString proposed =
        m_pathGitterFile == QLatin1String("not load") ? QString() : m_pathGitterFile;
    const QString path = board::PickFile(
        board::FilePick(this, QString(), filter, proposed, QStringLiteral("Stack"),
                        theApp.m_pathStackDir)
            .Remember()
            .Accept(board::AcceptControlFilePath));
    if (!path.isEmpty()) {
        SetStackFile(path);
        if (board::IsProjectFileName(path)) {
            m_bProjectMode = TRUE;   // the input section is read in project mode only
            ReadProjectInput();
            UpdateData(FALSE);   // the project's values, shown
        } else {
            m_bProjectMode = FALSE;
        }
        CheckStackType();
        SetToolTip("startButton", m_bProjectMode
                                      ? QStringLiteral("Extract results from project file")
                                      : QStringLiteral("Start the regular Computation"));
        EnableActiveFileControls(!m_bProjectMode);
    }
    UpdateControls();
    if (m_bParseWhenSelected && !m_bProjectMode)
        ParseSelectedStack();
}

void CRCWADlg::ParseSelectedStack()
{
    const board::StackParseResult r = board::ParseStackNKPaths(
        m_pathGitterFile, Method(), theApp.m_pathNKDataDir + QStringLiteral("/"),
        [this](const QString& path, const QString& folder, QString& result) {
            return CheckNKPath(path, folder, result) != FALSE;
        });
    m_bParse2D = r.parse2D;
    m_bNew2DFormat = r.new2DFormat;
    m_flZeta = r.zeta;
    m_flHalfSpaceThickness = r.halfSpaceThickness;
}

void CRCWADlg::OnSelectOutCtr()
{
    if (RefusedDuringRun())
        return;
    const QString path = board::PickFile(
        board::FilePick(this, QStringLiteral("Select an output control file"),
                        QStringLiteral("Output Files (*)"), m_pathOutCtrFile,
                        QStringLiteral("Output"), theApp.m_pathOutputDir)
            .Remember()
            .Accept(board::AcceptControlFilePath));
    if (!path.isEmpty())
        SetOutCtrFile(path);
}

void CRCWADlg::SetOutCtrFile(const QString& path)
{
    m_pathOutCtrFile = path;
    board::ReplaceMainControlLine(m_pathCtrFile, board::kCtrOutCtrLine, path);
    // The solver now writes the result file this file names.
    ShowResultFileInUse();
}

void CRCWADlg::SetStackFile(const QString& path)
{
    if (path != m_pathGitterFile)
        ForgetExtractionStatus();
    m_pathGitterFile = path;
    board::ReplaceMainControlLine(m_pathCtrFile, board::kCtrStackLine, path);
    SetControlText("activeStackFileLabel", path);
}

void CRCWADlg::ForgetExtractionStatus()
{
    // The run time of the last run stays true whatever file is chosen next.
    if (m_strStatus != board::ResultsExtractedStatus())
        return;
    m_strStatus.clear();
    SetControlText("statusLabel", m_strStatus);
}

void CRCWADlg::OnNewStack()
{
    if (RefusedDuringRun())
        return;
    const board::StackEditorHook& editor = board::GetStackEditorHook();
    if (!editor) {
        NotAvailableYet(QStringLiteral("The stack editor"));
        return;
    }
    const platform::ErrorsShownOnce once;
    QString name;
    editor(board::MakeBoardContext(*this), name);
    SetStackFile(name);
    EnableActiveFileControls(true);
    if (UpdateData(TRUE))
        UpdateControls();
}

void CRCWADlg::OnEditStack()
{
    if (RefusedDuringRun())
        return;
    const board::StackEditorHook& editor = board::GetStackEditorHook();
    if (!editor) {
        NotAvailableYet(QStringLiteral("The stack editor"));
        return;
    }
    // With no active file there is nothing to edit ("New" builds a stack).
    if (m_pathGitterFile.isEmpty() || m_pathGitterFile == QLatin1String("not load")) {
        model::ShowError(QStringLiteral("No stack file is selected"));
        return;
    }
    // The editor and the board after it read the same file: its failure is reported once.
    const platform::ErrorsShownOnce once;
    QString name = m_pathGitterFile;
    editor(board::MakeBoardContext(*this), name);
    if (m_bUseNewFile)
        SetStackFile(name);
    // Without "Use New File after Edit" the board keeps working on the file it names and that
    // "talven.ctr" names, whatever name the editor saved under.
    UpdateControls();
    if (m_bUseNewFile)
        UpdateData(TRUE);
}

OutputBoardValues CRCWADlg::OutputEditorValues() const
{
    OutputBoardValues v;
    v.method = Method();
    v.calcTE = m_bCalcTE;
    v.calcTM = m_bCalcTM;
    v.projectMode = m_bProjectMode;
    v.parallelLoop = m_bParallelLoop;
    v.stackFile = m_pathGitterFile;
    v.wavelength = m_flWavelength;
    v.theta = m_flTheta;
    v.nm = m_bNm;
    v.resultFile = m_pathResultFile;
    v.resultsDir = theApp.m_pathResultsDir;
    return v;
}

void CRCWADlg::OnEditOutCtr()
{
    if (RefusedDuringRun())
        return;
    if (!UpdateData(TRUE))
        return;
    {
        CDlgOutput dlg(OutputEditorValues(), m_pathOutCtrFile, this);
        // "Save as" makes the new file the board's at once, and "talven.ctr" names it too,
        // so the solver reads the file the board and its editor work on.
        dlg.onOutCtrPathChanged = [this](const QString& path) { SetOutCtrFile(path); };
        // What the user sets there is the user's choice ("Append" too): no note of a killed
        // run may turn it back.
        if (dlg.exec() == QDialog::Accepted)
            board::ForgetAppendDuringRun(dlg.OutCtrPath());
    }
    m_strStatus.clear();
    UpdateData(FALSE);
    UpdateNearFieldButton();
}
