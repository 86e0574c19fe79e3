// The board's calculation runs: Start, the loop runner and one solver step, project files
// ("Get Stack", "Set Stack", "Set Input"), result extraction, and the lock that leaves only
// "Cancel" live while a run goes on.
#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QShortcut>
#include <vector>

#include "board/files/ActiveFile.h"
#include "board/runs/ParallelRun.h"
#include "board/settings/ParameterStore.h"
#include "model/MessageBox.h"
#include "board/runs/CalculationStart.h"
#include "board/runs/LoopRunner.h"
#include "board/files/ProjectFile.h"
#include "board/window/RCWAApp.h"
#include "board/window/RCWADlg.h"
#include "board/files/ResultExtraction.h"
#include "board/window/BoardMode.h"
#include "board/window/RunUi.h"
#include "board/settings/PickerFolders.h"
#include "platform/FieldExchange.h"
#include "platform/FilePicker.h"
#include "platform/SafeFile.h"
#include "platform/Settings.h"

// Remembers which controls and menu items were enabled when a run began, turns all but
// "Cancel" off, and keeps the window from closing or answering Esc until the run ends.
class RunLock : public QObject {
public:
    RunLock(CRCWADlg* board, const std::vector<QAction*>& menuItems)
        : QObject(board), m_board(board)
    {
        // A grey menu bar still lets its items be triggered (assistive tools reach them
        // directly): the items themselves are turned off.
        for (QAction* a : menuItems) {
            m_actions.push_back({a, a->isEnabled()});
            a->setEnabled(false);
        }
        QWidget* cancel = board->Control("cancelButton");
        for (QWidget* w : board->findChildren<QWidget*>()) {
            const bool input = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                               qobject_cast<QAbstractSlider*>(w) ||
                               qobject_cast<QAbstractItemView*>(w) ||
                               qobject_cast<QComboBox*>(w) || qobject_cast<QMenuBar*>(w);
            if (!input || w == cancel)
                continue;
            m_widgets.push_back({w, w->isEnabled()});
            w->setEnabled(false);
        }
        const QKeySequence cancelKeys(Qt::CTRL | Qt::Key_Pause);
        for (QShortcut* s : board->findChildren<QShortcut*>()) {
            if (s->key() == cancelKeys)
                continue;
            m_shortcuts.push_back({s, s->isEnabled()});
            s->setEnabled(false);
        }
        board->installEventFilter(this);
    }

    ~RunLock() override
    {
        if (m_board)
            m_board->removeEventFilter(this);
        for (auto& [w, enabled] : m_widgets)
            if (w)
                w->setEnabled(enabled);
        for (auto& [s, enabled] : m_shortcuts)
            if (s)
                s->setEnabled(enabled);
        for (auto& [a, enabled] : m_actions)
            if (a)
                a->setEnabled(enabled);
    }

    // A control the run enables for afterwards (the energy-error "Show").
    void EnableAfterwards(QWidget* w) { SetAfterwards(w, true); }

    // What a locked control or menu item is to be when the run ends; false when the lock
    // does not hold it (then it changes at once).
    bool SetAfterwards(QObject* o, bool enable)
    {
        for (auto& entry : m_widgets)
            if (entry.first == o) {
                entry.second = enable;
                return true;
            }
        for (auto& entry : m_actions)
            if (entry.first == o) {
                entry.second = enable;
                return true;
            }
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_board) {
            if (event->type() == QEvent::Close) {
                event->ignore();
                return true;
            }
            if (event->type() == QEvent::KeyPress &&
                static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<CRCWADlg> m_board;
    std::vector<std::pair<QPointer<QWidget>, bool>> m_widgets;
    std::vector<std::pair<QPointer<QShortcut>, bool>> m_shortcuts;
    std::vector<std::pair<QPointer<QAction>, bool>> m_actions;
};

namespace {

// The board's controls as a run sees them.
class BoardRunUi : public board::RunUi {
public:
    explicit BoardRunUi(CRCWADlg& board) : m_b(board) {}

    void ShowProgress(int percent) override
    {
        m_b.SetControlText("progressLabel", QString::asprintf(" %d%% done", percent));
        if (auto* bar = qobject_cast<QProgressBar*>(m_b.Control("runProgress")))
            bar->setValue(percent);
    }
    void SolverFailed() override
    {
        m_b.ShowControl("startButton", true);
        m_b.ShowControl("progressLabel", false);
        m_b.ShowControl("runProgress", false);
    }
    void RunStarting() override
    {
        if (auto* bar = qobject_cast<QProgressBar*>(m_b.Control("runProgress")))
            bar->setValue(0);
        m_b.ShowControl("runProgress", true);
        m_b.ShowControl("progressLabel", true);
        m_b.EnableControl("cancelButton", true);
        m_b.ShowControl("startButton", false);
        m_b.LockForRun(true);
    }
    void RunEnded(bool batchRunning) override
    {
        QWidget* const focusDuringRun = m_b.focusWidget();
        // A batch keeps the board locked from job to job; it unlocks when it ends.
        if (!batchRunning)
            m_b.LockForRun(false);
        m_b.ShowControl("progressLabel", false);
        m_b.EnableControl("cancelButton", batchRunning);
        m_b.ShowControl("startButton", true);
        if (!batchRunning)
            FocusStartAgain(focusDuringRun);
    }
    void RunAborted() override
    {
        QWidget* const focusDuringRun = m_b.focusWidget();
        const bool batchRunning = m_b.m_bBatchRunning != FALSE;
        if (!batchRunning)
            m_b.LockForRun(false);
        m_b.EnableControl("cancelButton", batchRunning);
        m_b.ShowControl("startButton", true);
        m_b.ShowControl("progressLabel", false);
        m_b.ShowControl("runProgress", false);
        if (!batchRunning)
            FocusStartAgain(focusDuringRun);
    }
    void HideProgressBar() override { m_b.ShowControl("runProgress", false); }
    void EnableCancel(bool enable) override { m_b.EnableControl("cancelButton", enable); }
    void SetResultFileButtons(bool readable) override
    {
        m_b.EnableControl("deleteResultFileButton", readable);
        // "Notepad" opens the file "Save Result in:" shows, which the run wrote.
        m_b.EnableControl("editResultFileNotepadButton",
                          readable || platform::IsReadableFile(m_b.ResultFileShown()));
    }
    void EnableEnergyErrorShow() override { m_b.EnableEnergyErrorShow(); }
    bool StopRequested() override { return m_b.m_bStopLoop != FALSE; }
    void ClearStopRequest() override { m_b.m_bStopLoop = FALSE; }

private:
    // Hiding "Start" and locking the board left the focus on "Cancel" (or nowhere), and
    // turning "Cancel" off hands it on to the next button, "?": Enter would open the help.
    // It goes back to "Start"; a live control the focus was put into meanwhile keeps it.
    void FocusStartAgain(QWidget* focusDuringRun)
    {
        if (focusDuringRun && focusDuringRun != m_b.Control("cancelButton") &&
            focusDuringRun->isEnabled() && focusDuringRun->isVisible())
            return;
        if (QWidget* start = m_b.Control("startButton"))
            start->setFocus(Qt::OtherFocusReason);
    }

    CRCWADlg& m_b;
};

}  // namespace

void CRCWADlg::LockForRun(bool lock)
{
    if (lock && !m_pRunLock) {
        std::vector<QAction*> items;
        for (const auto& [id, action] : m_menuItems)
            items.push_back(action);
        m_pRunLock = new RunLock(this, items);
    } else if (!lock && m_pRunLock) {
        delete m_pRunLock;
        m_pRunLock = nullptr;
    }
}

bool CRCWADlg::IsLockedForRun() const
{
    return m_pRunLock != nullptr;
}

bool CRCWADlg::RefusedDuringRun()
{
    if (!m_pRunLock)
        return false;
    SetControlText("statusLabel", QStringLiteral("Only \"Cancel\" acts while a calculation runs"));
    return true;
}

bool CRCWADlg::EnableAfterRun(QObject* item, bool enable)
{
    return m_pRunLock && m_pRunLock->SetAfterwards(item, enable);
}

void CRCWADlg::EnableEnergyErrorShow()
{
    if (m_pRunLock)
        m_pRunLock->EnableAfterwards(Control("showEnergyErrorButton"));
    else
        EnableControl("showEnergyErrorButton", true);
}

void CRCWADlg::OnStart()
{
    if (RefusedDuringRun())
        return;
    // Started by its key or an assistive tool, the field was never left: a name typed there
    // counts all the same, so the rows go where the field says, or nothing starts.
    if (!TakeSaveResultField())
        return;
    const BOOL projectMode = m_bProjectMode;
    if (!UpdateData(TRUE))
        return;
    m_bProjectMode = projectMode;
    // Named by the captions the fields show ("Neg"/"Pos", "Min"/"Max" with "dyn", "X"/"Y").
    const auto caption = [this](const char* label) {
        return qobject_cast<QLabel*>(Control(QLatin1String(label)))->text();
    };
    if (board::OrderCountOutOfRange(*this)) {
        const board::OrderRange range = board::HighestOrderRange();
        platform::RefuseField(
            this,
            {Control("lowestRayleighOrderEdit"),
             QStringLiteral("Lowest Rayleigh order: \"%1\" (%2) is the number of orders in x "
                            "while \"X&Y\" is ticked: an integer between %3 and %4.\nNothing was "
                            "started.")
                 .arg(caption("rayleighOrdersNegLabel"))
                 .arg(m_iRoMinus)
                 .arg(range.least)
                 .arg(range.most)},
            QStringLiteral("TALVEN"));
        return;
    }
    if (board::OrderRangeReversed(*this)) {
        platform::RefuseField(
            this,
            {Control("lowestRayleighOrderEdit"),
             QStringLiteral("Lowest Rayleigh order: \"%1\" (%2) lies above the highest Rayleigh "
                            "order \"%3\" (%4).\nThe lowest order may not lie above the highest; "
                            "nothing was started.")
                 .arg(caption("rayleighOrdersNegLabel"))
                 .arg(m_iRoMinus)
                 .arg(caption("rayleighOrdersPosLabel"))
                 .arg(m_iRoPlus)},
            QStringLiteral("TALVEN"));
        return;
    }
    BoardRunUi runUi(*this);
    board::StartCalculation(*this, runUi, [this] { return WriteInputFile() == TRUE; });
    UpdateData(FALSE);
}

void CRCWADlg::RunLoop(int projectFlag, int iOutAtEnd, int iOutAfterFirst,
                       const QString& projectFile)
{
    BoardRunUi runUi(*this);
    board::LoopRunner(*this, runUi).RunLoop(projectFlag, iOutAtEnd, iOutAfterFirst, projectFile);
}

BOOL CRCWADlg::RunSolver(int percent, const QString& arguments)
{
    BoardRunUi runUi(*this);
    board::SolverConfig config;
    config.solverExe = m_pathSolverExe;
    config.workDir = m_pathWorkDir;
    config.silent = m_bSilent;
    return board::RunSolver(config, runUi, percent, arguments);
}

bool CRCWADlg::WriteProjectFile(const QString& projectFile)
{
    return board::WriteProjectFile(projectFile, *this);
}

void CRCWADlg::ReadProjectInput()
{
    board::ReadProjectInput(*this);
}

void CRCWADlg::ExtractResults()
{
    board::ExtractResults(m_pathGitterFile, m_pathOutCtrFile, &m_strStatus);
}

void CRCWADlg::OnSetInput()
{
    if (RefusedDuringRun())
        return;
    ReadProjectInput();
    UpdateControls();
    UpdateData(FALSE);
}

void CRCWADlg::OnGetStack()
{
    if (RefusedDuringRun())
        return;
    platform::FilePickerRequest request;
    request.owner = this;
    request.filter = QStringLiteral("Stack Files (*.txt *.tst)");
    request.fileName = m_pathGitterFile;
    request.directory = board::RememberedFolder(QStringLiteral("Stack"), theApp.m_pathStackDir);
    // The stack goes into a file that may not exist yet; an existing one is replaced.
    request.confirmOverwrite = false;
    const QString chosen = platform::FilePicker().saveFile(request);
    if (!chosen.isEmpty()) {
        const int slash = m_pathGitterFile.lastIndexOf(QLatin1Char('/'));
        platform::WriteProfileString(board::kDirectories, QStringLiteral("Stack"),
                                     slash < 0 ? QString() : m_pathGitterFile.left(slash));
        model::Method method = Method();
        if (!m_pathGitterFile.isEmpty() &&
            board::GetStackFromProject(m_pathGitterFile, chosen, &method))
            SetMethod(method);
    }
    EnableControl("setStackButton", true);
    EnableMenuItem("setStackAction", true);
    UpdateData(FALSE);
}

void CRCWADlg::OnSetStack()
{
    if (RefusedDuringRun())
        return;
    QString name;
    if (!board::ReadSetStackChoice(m_pathOutCtrFile, &name)) {
        // Without a stack file named the board stays with the project.
        model::ShowError(QStringLiteral("No stack file for extraction specified"));
        return;
    }
    board::ReplaceMainControlLine(m_pathCtrFile, board::kCtrStackLine, name);
    SetControlText("stackFileGroup", QStringLiteral("Stack File"));
    SetControlText("stackGroup", QStringLiteral("Stack"));
    for (const char* name : {"getStackButton", "setInputButton", "setStackButton"})
        EnableControl(name, false);
    for (const char* name : {"getStackAction", "setStackAction", "setInputAction"})
        EnableMenuItem(name, false);
    EnableControl("newStackButton", true);
    EnableControl("stackEditorButton", true);
    SetControlText("startButton", QStringLiteral("Start"));
    SetToolTip("startButton", QStringLiteral("Start the regular Computation"));
    m_bProjectMode = FALSE;
    ForgetExtractionStatus();
    m_pathGitterFile = name;
    CheckStackType();
    UpdateControls();
    UpdateData(FALSE);
}

void CRCWADlg::ResetParallelResult(QString& resultName)
{
    board::ResetParallelResult(m_pathOutCtrFile, resultName);
}
