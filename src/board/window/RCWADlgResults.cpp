// The board's result file and result-file list: the list of up to twelve files the result
// graph plots, the file the solver writes (line 3 of the output-control file), Notepad on it,
// and the energy-error file of the installation folder.
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <new>

#include "board/files/ActiveFile.h"
#include "board/window/BoardViewHooks.h"
#include "board/output/OutputControl.h"
#include "board/runs/RunGate.h"
#include "board/settings/PickerFolders.h"
#include "board/window/RCWAApp.h"
#include "board/window/RCWADlg.h"
#include "board/window/ResultFileList.h"
#include "model/MessageBox.h"
#include "platform/FilePicker.h"
#include "platform/Programs.h"
#include "platform/SafeFile.h"
#include "platform/Settings.h"

namespace {

QString EnergyErrorFile()
{
    return theApp.m_pathInstallDir + QStringLiteral("/energy_error.txt");
}

bool Readable(const QString& path)
{
    return platform::IsReadableFile(path);
}

}  // namespace

QStringList CRCWADlg::ResultFiles() const
{
    QStringList files;
    for (int i = 0; i < m_listResults->count(); ++i)
        files << m_listResults->item(i)->text();
    return files;
}

void CRCWADlg::RemoveResultFile(int index)
{
    if (index < 0 || index >= m_listResults->count())
        return;
    delete m_listResults->takeItem(index);
    UpdateResultListControls();
}

void CRCWADlg::UpdateResultListControls()
{
    m_nResultFiles = m_listResults->count();
    SetControlText("selectedResultFileLabel", QStringLiteral("%1 File(s)").arg(m_nResultFiles));
    const bool any = m_nResultFiles > 0;
    EnableControl("diagramButton", any);
    EnableControl("removeResultFileButton", any);
    EnableMenuItem("diagramAction", any);
    EnableMenuItem("removeCurveAction", any);
    EnableControl("addResultFileButton", m_nResultFiles < board::ResultFileList::kMaxFiles);
}

void CRCWADlg::OnAddResultFiles()
{
    if (RefusedDuringRun())
        return;
    platform::FilePickerRequest r;
    r.owner = this;
    r.caption = QStringLiteral("Select the result file(s) for diagram");
    r.filter = QStringLiteral(
        "Reflection Files (*.re *.rm *.ree *.rem *.rme *.rmm);;"
        "Transmission Files (*.te *.tm *.tee *.tem *.tme *.tmm);;"
        "TE Pol. Files (*.re *.te *.ree *.tee);;"
        "TM Pol. Files (*.rm *.tm *.rmm *.tmm);;"
        "Cross Pol. Files (*.rem *.rme *.tem *.tme);;"
        "Ellipsometry Files (*.rta *.rco *.tta *.tco);;"
        "All Files (*)");
    r.fileName = m_pathResultFile;
    r.directory = board::RememberedFolder(QStringLiteral("Results"), theApp.m_pathResultsDir);
    const QStringList chosen = platform::FilePicker().openFiles(r);
    if (chosen.isEmpty())
        return;

    board::ResultFileList list;
    list.Add(ResultFiles());
    const int before = list.Count();
    const board::ResultFileList::AddResult added = list.Add(chosen);
    for (const QString& path : added.taken) {
        m_pathResultFile = path;
        board::RememberFolder(QStringLiteral("Results"), path);
    }
    for (int i = before; i < list.Count(); ++i)
        m_listResults->addItem(list.Files()[i]);
    if (added.added > 0)
        UpdateResultListControls();
    else
        EnableControl("addResultFileButton", !list.IsFull());
}

void CRCWADlg::OnRemoveResultFiles()
{
    if (RefusedDuringRun())
        return;
    const QList<QListWidgetItem*> selected = m_listResults->selectedItems();
    if (selected.isEmpty())
        return;
    for (QListWidgetItem* item : selected)
        delete m_listResults->takeItem(m_listResults->row(item));
    UpdateResultListControls();
}

void CRCWADlg::OnDiagram()
{
    if (RefusedDuringRun())
        return;
    if (m_listResults->count() == 0) {
        model::ShowError(QStringLiteral("There is no result file selected"));
        return;
    }
    const board::ResultGraphHook& hook = board::GetResultGraphHook();
    if (!hook) {
        NotAvailableYet(QStringLiteral("The result diagram"));
        return;
    }
    // The curve buffer lives as long as the graph.
    m_pCurveData.reset(new (std::nothrow) float[16000]);
    if (!m_pCurveData) {
        model::ShowError(61447);
        return;
    }
    hook(board::MakeBoardContext(*this));
    m_pCurveData.reset();
}

void CRCWADlg::OnResultListDblClk()
{
    if (RefusedDuringRun())
        return;
    QListWidgetItem* item = m_listResults->currentItem();
    if (item)
        SetResultFile(item->text());
}

bool CRCWADlg::SetResultFile(const QString& path)
{
    const QString base = board::ResultFileList::BaseName(path);
    if (!board::AcceptControlFilePath(base))
        return false;
    if (!ReplaceOutCtrResultLine(m_pathOutCtrFile, base))
        return false;
    // The members go into the dialog after this at the board's start: the field keeps the name.
    m_resultFileShown = base;
    m_pathSaveResult = base;
    SetControlText("saveResultEdit", base);
    m_pathResultFile = path;
    return true;
}

QString CRCWADlg::ResultFileInUse() const
{
    if (const auto named = ReadOutCtrString(m_pathOutCtrFile, ocResultFile))
        return *named;
    return m_resultFileShown;
}

void CRCWADlg::ShowResultFileInUse()
{
    m_resultFileShown = ResultFileInUse();
    m_pathSaveResult = m_resultFileShown;
    SetControlText("saveResultEdit", m_resultFileShown);
}

bool CRCWADlg::RefusedResultPath(const QString& path, const QString& inUse)
{
    const board::ResultPathFault fault = board::FaultOfResultPath(path);
    if (fault == board::ResultPathFault::None)
        return false;
    model::ShowError(QStringLiteral("No valid path in \"Save Result in:\":\n") + path +
                     QLatin1Char('\n') + board::ResultPathFaultText(fault) +
                     QStringLiteral(" The results still go to:\n") + inUse);
    return true;
}

bool CRCWADlg::TakeSaveResultField()
{
    const QString text = qobject_cast<QLineEdit*>(Control("saveResultEdit"))->text();
    const QString inUse = ResultFileInUse();
    if (text == inUse)
        return true;
    // The box takes the focus from the field: that is no leaving of it.
    m_bInFocusCheck = true;
    const auto checked = qScopeGuard([this] { m_bInFocusCheck = false; });
    if (!RefusedResultPath(text, inUse)) {
        // The result name is what the solver puts its extensions behind.
        QString base = text;
        const int slash = base.lastIndexOf(QLatin1Char('/'));
        const int dot = base.lastIndexOf(QLatin1Char('.'));
        if (dot > slash)
            base.truncate(dot);
        if (base.endsWith(QLatin1Char('*')))
            base.chop(1);
        // Without its extension the name may be a folder's ("Results.old" beside "Results").
        if (base == text || !RefusedResultPath(base, inUse)) {
            if (SetResultFile(base))
                return true;
            // A file that is missing or cannot be written has been reported by its reader;
            // one that reads but has no line for the result file has not.
            if (Readable(m_pathOutCtrFile) && !ReadOutCtrString(m_pathOutCtrFile, ocResultFile))
                model::ShowError(
                    QStringLiteral("\"Save Result in:\" cannot name the result file: the "
                                   "output-control file has no line for it:\n"),
                    m_pathOutCtrFile);
        }
    }
    ShowResultFileInUse();
    return false;
}

void CRCWADlg::OnSelectResultFile()
{
    if (RefusedDuringRun())
        return;
    if (!UpdateData(TRUE))
        return;
    const QString path = board::PickFile(
        board::FilePick(this, QStringLiteral("Result-File Selection"),
                        QStringLiteral("Result File (*)"), m_pathResultFile,
                        QStringLiteral("Results"), theApp.m_pathResultsDir)
            .MayBeNew()
            // A folder that does not exist is refused as "Save Result in:" refuses it.
            .Accept([this](const QString& chosen) {
                return board::AcceptControlFilePath(chosen) &&
                       !RefusedResultPath(chosen, ResultFileInUse());
            }));
    if (!path.isEmpty()) {
        m_pathResultFile = path;
        if (!ReplaceOutCtrResultLine(m_pathOutCtrFile, path))
            return;
        m_pathSaveResult = path;
        m_resultFileShown = path;
        EnableControl("saveResultEdit", true);
        EnableControl("startButton", true);
        UpdateData(FALSE);
    }
    const bool readable = Readable(m_pathResultFile);
    EnableControl("deleteResultFileButton", readable);
    EnableControl("editResultFileNotepadButton", readable);
}

QString CRCWADlg::ResultFileShown() const
{
    // The file chosen with "..." is shown as it is, one chosen from the list by its base name
    // (the name the solver writes under): either is the file to open. After another
    // output-control file or a name typed into the field, the field shows another file, and
    // that is the one.
    if (m_pathResultFile == m_resultFileShown ||
        board::ResultFileList::BaseName(m_pathResultFile) == m_resultFileShown)
        return m_pathResultFile;
    return m_resultFileShown;
}

void CRCWADlg::OnNotepadResultFile()
{
    if (RefusedDuringRun())
        return;
    // Pressed by its key or an assistive tool, the field was never left: what it holds counts.
    if (!TakeSaveResultField())
        return;
    platform::OpenInTextEditor(ResultFileShown(), false);
}

void CRCWADlg::OnDeleteResultFile()
{
    if (RefusedDuringRun())
        return;
    QFile::remove(m_pathResultFile);
    EnableControl("deleteResultFileButton", false);
    EnableControl("editResultFileNotepadButton", false);
}

void CRCWADlg::OnFlushEnergyError()
{
    if (RefusedDuringRun())
        return;
    QFile::remove(EnergyErrorFile());
    EnableControl("showEnergyErrorButton", false);
}

void CRCWADlg::OnShowEnergyError()
{
    if (RefusedDuringRun())
        return;
    const QString path = EnergyErrorFile();
    if (!QFileInfo::exists(path)) {
        model::ShowError(QStringLiteral("No energy error file found"));
        return;
    }
    platform::OpenInTextEditor(path, true);
}
