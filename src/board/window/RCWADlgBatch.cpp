// The board's batch runs: the batch dialog, the board's side of each job, and the reset
// when the batch is over. The board stays locked for the whole batch; only "Cancel" is live.
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

#include "board/runs/BatchRun.h"
#include "board/runs/DlgBatch.h"
#include "board/window/RCWAApp.h"
#include "board/window/RCWADlg.h"

namespace {

class BoardBatchHost : public board::BatchHost {
public:
    explicit BoardBatchHost(CRCWADlg& board) : m_b(board)
    {
        for (int i = 0; i < 2; ++i)
            if (auto* label = qobject_cast<QLabel*>(m_b.Control(kOrderLabels[i])))
                m_orderCaptions[i] = label->text();
    }

    void BatchStarting() override
    {
        m_b.LockForRun(true);
        if (auto* bar = qobject_cast<QProgressBar*>(m_b.Control("runProgress")))
            bar->setValue(0);
        m_b.ShowControl("runProgress", true);
        m_b.ShowControl("progressLabel", true);
        m_b.ShowControl("startButton", false);
        m_b.EnableControl("activeStackFileLabel", true);
        m_b.EnableControl("cancelButton", true);
    }
    void JobStarting(int k, int n) override
    {
        m_jobStarted = true;
        m_b.EnableControl("symmetryCheck", false);
        m_b.ShowControl("symmetryCheck", false);
        m_b.SetControlText("batchButton",
                           QString::number(k) + QStringLiteral(" of ") + QString::number(n));
    }
    void ShowSym(bool) override
    {
        // "Sym" shows the job's choice; it stays locked with the rest of the board, since
        // a click on it would change the solver of the running job.
        m_b.ShowControl("symmetryCheck", true);
    }
    void ShowJob(const QString& stackPath) override
    {
        m_b.UpdateData(FALSE);
        m_b.SetControlText("activeStackFileLabel", stackPath);
    }
    void SelectLoopMode(board::LoopMode mode) override { m_b.OnLoopMode(mode); }
    void RunLoop(int iout) override { m_b.RunLoop(0, iout, iout, QString()); }
    void BatchEnded() override
    {
        m_b.ShowControl("runProgress", false);
        m_b.ResetAfterBatch();
        if (!m_jobStarted)
            return;
        // The jobs' solvers write the energy error as a Start's do; it can be shown now.
        if (QFileInfo::exists(theApp.m_pathInstallDir + QStringLiteral("/energy_error.txt")))
            m_b.EnableEnergyErrorShow();
        // The runner gave the board its own files back: the method, the solver and the
        // controls follow the board's stack file again, not the last job's. A board without
        // a file name (a "New" that saved nothing) has no stack to follow.
        if (!m_b.m_pathGitterFile.isEmpty())
            m_b.CheckStackType();
        m_b.UpdateControls();
        m_b.UpdateData(FALSE);
        m_b.EnableControl("activeStackFileLabel", m_b.HasStackFile());
        // The order fields' captions were set by the clicks that chose the loop, "dyn" or
        // "X&Y", not by the members alone; each job's loop set its own.
        for (int i = 0; i < 2; ++i)
            m_b.SetControlText(kOrderLabels[i], m_orderCaptions[i]);
    }

private:
    static constexpr const char* kOrderLabels[2] = {"rayleighOrdersNegLabel",
                                                    "rayleighOrdersPosLabel"};
    CRCWADlg& m_b;
    bool m_jobStarted = false;
    QString m_orderCaptions[2];
};

}  // namespace

void CRCWADlg::OnBatch()
{
    if (RefusedDuringRun())
        return;
    // The batch gives the board back the values it held before it: those are what the fields
    // show, taken now, or the end of the batch would put older values over what was typed.
    if (!UpdateData(TRUE))
        return;
    EnableControl("cancelButton", true);
    CDlgBatch dlg(m_pathBatchFile, this);
    // A cancelled dialog leaves "Cancel" as the batch file; no job runs, even where a file
    // of that name happens to exist.
    if (dlg.exec() == QDialog::Accepted)
        RunBatch(dlg.m_bOutputHeader);
    else
        ResetAfterBatch();
}

void CRCWADlg::RunBatch(bool outputHeader)
{
    BoardBatchHost host(*this);
    const QString install = theApp.m_pathInstallDir;
    // The solvers run in the installation folder and read "talven.ctr" there.
    const QString ctr = QDir(m_pathWorkDir.isEmpty() ? install : m_pathWorkDir)
                            .filePath(QStringLiteral("talven.ctr"));
    board::BatchRunner(*this, host, install, ctr).Run(m_pathBatchFile, outputHeader);
}

void CRCWADlg::ResetAfterBatch()
{
    LockForRun(false);
    SetControlText("batchButton", QStringLiteral("Batch"));
    EnableControl("cancelButton", false);
    ShowControl("startButton", true);
    ShowControl("progressLabel", false);
    m_bBatchRunning = FALSE;
    m_bStopBatch = FALSE;
    // The board keeps its own stack file through a batch, also one that ran no job (a
    // cancelled dialog, a batch file that does not read): the label goes on naming it.
    SetControlText("activeStackFileLabel", m_pathGitterFile);
    EnableControl("activeStackFileLabel", HasStackFile());
}
