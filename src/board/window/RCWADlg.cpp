#include "board/window/RCWADlg.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QRadioButton>
#include <QShortcut>
#include <QSlider>
#include <functional>

#include "board/window/AboutDlg.h"
#include "model/MessageBox.h"
#include "board/files/ControlFiles.h"
#include "board/window/Help.h"
#include "board/settings/PickerFolders.h"
#include "board/settings/ParameterStore.h"
#include "board/window/RCWAApp.h"
#include "model/BoardHooks.h"
#include "model/TextFile.h"
#include "platform/MessageBox.h"
#include "platform/ModalGuard.h"
#include "platform/ProgramRunner.h"
#include "platform/Programs.h"
#include "platform/SafeFile.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"
#include "ui_RCWADlg.h"

namespace {

// Check boxes and the members they show.
QIcon MakeBoardIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(QColor(0, 64, 128));
    QPainter painter(&pixmap);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(24);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("T"));
    return QIcon(pixmap);
}

}  // namespace

CRCWADlg::CRCWADlg(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::RCWADlg>())
{
    model::SetBoardHooks({[this] { return m_iRCWA_ProgNo; }, [this]() -> QWidget* { return this; }});
    theApp.m_pMainWnd = this;
    ui->setupUi(this);
    // Assistive technology reads each frame by its own visible title, not by the frame it
    // sits in; SetControlText keeps the names with the titles.
    for (QGroupBox* frame : findChildren<QGroupBox*>())
        frame->setAccessibleName(frame->title());
    m_sliderSpeed = ui->accuracySpeedSlider;
    m_listResults = ui->resultFilesDiagramList;
    m_hIcon = MakeBoardIcon();
    BuildMenu();
    FixRunSlot();
    ApplyTemplateStates();
    ConnectHandlers();
    StartUp();
    if (m_bStartupFailed)
        return;
    BuildAccelerators();
    OnInitDialog();
    FixBoardSize();
}

CRCWADlg::~CRCWADlg()
{
    model::SetBoardHooks({});
    if (theApp.m_pMainWnd == this)
        theApp.m_pMainWnd = nullptr;
}

void CRCWADlg::StartUp()
{
    theApp.m_pathInstallDir = board::FixInstallDir(
        theApp.m_pathInstallDir, [](const QString& p) { return QFileInfo::exists(p); });
    const QString install = theApp.m_pathInstallDir;
    m_pathSaveResult = theApp.m_pathResultsDir + QStringLiteral("/result");
    m_pathCtrFile = install + QStringLiteral("/talven.ctr");
    m_pathResultFile = theApp.m_pathResultsDir + QStringLiteral("/test");
    m_pathSolverExe = install + QStringLiteral("/TALVEN_1D.exe");
    m_pathWorkDir = install;
    m_pathInputFile = theApp.m_pathInputDir + QStringLiteral("/input.txt");

    if (!QFileInfo(theApp.m_pathInputDir).isDir()) {
        model::ShowWarning(QStringLiteral(
            "Input directory does not exist - It will be created in the installation directory"));
        QDir().mkpath(theApp.m_pathInputDir);
    }

    m_pathGitterFile = QStringLiteral("not load");
    const QString defaultOutCtr = install + QStringLiteral("/Output/output.ctr");
    m_pathOutCtrFile = defaultOutCtr;
    board::LoadParameters(*this);
    // Only a regular file is read: a pipe put in its place must not hold up the start.
    if (!platform::IsReadableFile(m_pathOutCtrFile))
        m_pathOutCtrFile = defaultOutCtr;
    // "Save Result in:" shows the file the solver will write: the one the output-control file
    // names, not a default that no file holds.
    if (const auto named = ReadOutCtrString(m_pathOutCtrFile, 3); named && !named->isEmpty())
        m_pathSaveResult = *named;

    // Without a main control file no solver can run: the user must choose another folder.
    if (!board::WriteMainControlFile(m_pathCtrFile, *this)) {
        model::ShowError(QStringLiteral("Talven cannot write to: ") + m_pathCtrFile +
                         QStringLiteral(", Choose another installation folder"));
        m_bStartupFailed = true;
        return;
    }
    WriteInputFile();
}

void CRCWADlg::OnInitDialog()
{
    UpdateData(FALSE);
    setWindowTitle(QStringLiteral("TALVEN Central Control Board "));
    UpdateControls();
    EnableControl(1073, m_bCalcTE == 1);
    EnableControl(1072, m_bCalcTM == 1);
    EnableMenuItem(32824, false);
    EnableMenuItem(32823, false);
    EnableControl(32835, false);
    EnableControl(1043, false);
    setWindowIcon(m_hIcon);
    SetResultFile(m_pathResultFile);
    if (platform::IsReadableFile(m_pathResultFile)) {
        EnableControl(1220, true);
    } else {
        EnableControl(1220, false);
        EnableControl(1219, false);
    }
    if (!QFileInfo::exists(theApp.m_pathInstallDir + QStringLiteral("/energy_error.txt")))
        EnableControl(1221, false);
    m_sliderSpeed->setRange(0, 25);
    m_sliderSpeed->setTickInterval(2);
    UpdateData(FALSE);
    AddToolTips();
    CheckStackType();
    UpdateNearFieldButton();
    m_bOrderX = TRUE;
    m_bOrderY = TRUE;
    ui->orderXCheck->setChecked(true);
    ui->orderYCheck->setChecked(true);
}

void CRCWADlg::FixRunSlot()
{
    // "Start" and, while a run goes on, the progress bar with its text share one slot of
    // fixed size, so no other button moves under the user's pointer when a run starts.
    const QString caption = ui->startButton->text();
    int width = ui->startButton->sizeHint().width();
    ui->startButton->setText(QStringLiteral("Extract Results"));
    width = std::max(width, ui->startButton->sizeHint().width());
    ui->startButton->setText(caption);
    const int text = ui->progressLabel->fontMetrics().horizontalAdvance(QStringLiteral(" 100% done")) + 4;
    ui->progressLabel->setFixedWidth(text);
    const int spacing = ui->runSlot->layout()->spacing();
    width = std::max(width, text + spacing + 100);
    const int height = std::max(ui->startButton->sizeHint().height(), ui->runProgress->sizeHint().height());
    ui->runSlot->setFixedSize(width, height);
}

void CRCWADlg::FixBoardSize()
{
    // Every mode shows another set of rows and 2D controls. Measured once with all of them
    // shown, the columns keep one width in every mode (a change of the loop quantity moves
    // nothing in the other column), and the window never gets smaller than the size at which
    // every control of every mode is visible.
    std::vector<QWidget*> shown;
    for (QWidget* area : {static_cast<QWidget*>(ui->loopGroup), static_cast<QWidget*>(ui->grpComputation)})
        for (QWidget* w : area->findChildren<QWidget*>())
            if (w->isHidden()) {
                w->setVisible(true);
                shown.push_back(w);
            }
    const auto relayout = [this] {
        for (QLayout* l : findChildren<QLayout*>())
            l->invalidate();
    };
    relayout();
    const QList<QGroupBox*> right = {ui->stackGroup, ui->grpOutput, ui->grpProject, ui->stackFileGroup,
                                      ui->grpComputation};
    int rightWidth = 0;
    for (QGroupBox* g : right)
        rightWidth = std::max(rightWidth, g->sizeHint().width());
    ui->loopGroup->setMinimumWidth(ui->loopGroup->sizeHint().width());
    for (QGroupBox* g : right)
        g->setMinimumWidth(rightWidth);
    relayout();
    const QSize least = layout()->totalMinimumSize().expandedTo(minimumSizeHint());
    for (QWidget* w : shown)
        w->setVisible(false);
    relayout();
    setMinimumSize(least);
}

void CRCWADlg::ApplyTemplateStates()
{
    for (int id : {1389, 1078, 1055, 1220, 1023, 1024})
        ShowControl(id, false);
    for (int id : {1054, 1028, 1206, 1058, 1016, 3, 1275, 1211, 1219})
        EnableControl(id, false);
    ui->selectStackFileWorkButton->setDefault(true);
    m_loopGroup = new QButtonGroup(this);
    m_loopGroup->addButton(ui->lambdaLoopRadio, 0);
    m_loopGroup->addButton(ui->truncationLoopRadio, 1);
    m_loopGroup->addButton(ui->thetaLoopRadio, 2);
    m_loopGroup->addButton(ui->wildcardLoopRadio, 3);
    m_loopGroup->addButton(ui->phiLoopRadio, 4);
    m_methodGroup = new QButtonGroup(this);
    m_methodGroup->addButton(ui->solverClassic1DRadio, 0);
    m_methodGroup->addButton(ui->solverCMethod1DRadio, 1);
    m_methodGroup->addButton(ui->solverConical1DRadio, 2);
    m_methodGroup->addButton(ui->solver2DRadio, 3);
}

void CRCWADlg::BuildMenu()
{
    m_menuBar = new QMenuBar(this);
    layout()->setMenuBar(m_menuBar);
    const auto add = [this](QMenu* menu, int id, const QString& text, void (CRCWADlg::*handler)(),
                            bool enabled = true) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QStringLiteral("m%1").arg(id));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, handler);
        m_menuItems[id] = action;
    };
    QMenu* file = m_menuBar->addMenu(QStringLiteral("File"));
    add(file, 32812, QStringLiteral("Load &Stack File"), &CRCWADlg::OnSelectStack);
    add(file, 32813, QStringLiteral("Load &Output File"), &CRCWADlg::OnSelectOutCtr);
    file->addSeparator();
    add(file, 32815, QStringLiteral("&Result File"), &CRCWADlg::OnSelectResultFile, false);
    add(file, 32821, QStringLiteral("&New Stack File"), &CRCWADlg::OnNewStack);
    file->addSeparator();
    add(file, 32814, QStringLiteral("&Exit"), &CRCWADlg::OnExit);
    QMenu* edit = m_menuBar->addMenu(QStringLiteral("Edit"));
    add(edit, 32816, QStringLiteral("Edit &Stack File"), &CRCWADlg::OnEditStack);
    add(edit, 32817, QStringLiteral("Edit &OutCtr "), &CRCWADlg::OnEditOutCtr);
    QMenu* project = m_menuBar->addMenu(QStringLiteral("Project"));
    add(project, 32818, QStringLiteral("Get Stack"), &CRCWADlg::OnGetStack, false);
    add(project, 32819, QStringLiteral("Set Stack"), &CRCWADlg::OnSetStack, false);
    add(project, 32820, QStringLiteral("Set Input"), &CRCWADlg::OnSetInput, false);
    QMenu* misc = m_menuBar->addMenu(QStringLiteral("Misc"));
    add(misc, 32811, QStringLiteral("&Settings"), &CRCWADlg::OnSettings);
    misc->addSeparator();
    add(misc, 32825, QStringLiteral("Show Angles"), &CRCWADlg::OnShowAngles, false);
    misc->addSeparator();
    add(misc, 32822, QStringLiteral("Add Curve"), &CRCWADlg::OnAddResultFiles);
    add(misc, 32823, QStringLiteral("Remove Curve"), &CRCWADlg::OnRemoveResultFiles);
    add(misc, 32824, QStringLiteral("Diagram"), &CRCWADlg::OnDiagram, false);
    // The About item that a desktop without a window menu cannot offer there.
    const QString about = platform::LoadString(101);
    if (!about.isEmpty()) {
        QMenu* help = m_menuBar->addMenu(QStringLiteral("&Help"));
        add(help, 16, about, &CRCWADlg::OnAbout);
    }
}

void CRCWADlg::BuildAccelerators()
{
    const struct {
        QKeySequence keys;
        int id;
    } table[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Pause), 3}, {QKeySequence(Qt::CTRL | Qt::Key_E), 1054},
        {QKeySequence(Qt::ALT | Qt::Key_R), 1016},   {QKeySequence(Qt::CTRL | Qt::Key_N), 1151},
        {QKeySequence(Qt::CTRL | Qt::Key_O), 1049},  {QKeySequence(Qt::CTRL | Qt::Key_X), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_P), 32811}, {QKeySequence(Qt::CTRL | Qt::Key_S), 1021},
        {QKeySequence(Qt::CTRL | Qt::Key_R), 1211},  {QKeySequence(Qt::CTRL | Qt::Key_A), 1032},
        {QKeySequence(Qt::CTRL | Qt::Key_D), 32835},
    };
    for (const auto& entry : table) {
        auto* shortcut = new QShortcut(entry.keys, this);
        const int id = entry.id;
        connect(shortcut, &QShortcut::activated, this, [this, id] { CommandFromAccelerator(id); });
    }
    // F1 opens the help like the "?" button.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &CRCWADlg::OnHelp);
}

void CRCWADlg::CommandFromAccelerator(int id)
{
    // A key acts as the button or menu item it stands for, and not while that is disabled.
    if (QAction* action = MenuItem(id)) {
        if (action->isEnabled())
            action->trigger();
        return;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(Control(id))) {
        // "Diagram" is off only because the list is empty (and not because a run holds the
        // board, which disables "Add" too): its key says so instead of doing nothing.
        const QWidget* add = Control(1032);
        if (id == 32835 && !button->isEnabled() && m_nResultFiles == 0 && add && add->isEnabled())
            OnDiagram();
        else
            button->click();
    }
}

void CRCWADlg::ConnectHandlers()
{
    const auto click = [this](QAbstractButton* b, void (CRCWADlg::*handler)()) {
        connect(b, &QAbstractButton::clicked, this, handler);
    };
    // Radios and check boxes act on every change of their state (a click, a key, assistive
    // technology, a program), not only on a click; a radio acts when it becomes checked. The
    // board's own pushes of the members into the controls run no handler.
    const auto toggled = [this](QAbstractButton* b, std::function<void()> handler, bool radio) {
        connect(b, &QAbstractButton::toggled, this, [this, handler, radio](bool checked) {
            if (m_iPushingMembers == 0 && (checked || !radio))
                handler();
        });
    };
    const std::pair<QAbstractButton*, int> loopRadios[] = {
        {ui->lambdaLoopRadio, 0}, {ui->truncationLoopRadio, 1}, {ui->thetaLoopRadio, 2}, {ui->wildcardLoopRadio, 3}, {ui->phiLoopRadio, 4}};
    for (auto [b, mode] : loopRadios)
        toggled(b, [this, mode = mode] { OnLoopMode(mode); }, true);
    for (QAbstractButton* b : {ui->solverClassic1DRadio, ui->solverCMethod1DRadio, ui->solverConical1DRadio, ui->solver2DRadio})
        toggled(b, [this] { OnMethod(); }, true);
    const std::pair<QAbstractButton*, void (CRCWADlg::*)()> checks[] = {
        {ui->lalanneCheck, &CRCWADlg::OnLaOrFlexi}, {ui->flexiLoopCheck, &CRCWADlg::OnLaOrFlexi},
        {ui->symmetryCheck, &CRCWADlg::OnSym},       {ui->teComputationCheck, &CRCWADlg::OnCalcTE},
        {ui->tmComputationCheck, &CRCWADlg::OnCalcTM},    {ui->dynamicOrdersCheck, &CRCWADlg::OnDyn},
        {ui->ordersXYCheck, &CRCWADlg::OnXY},        {ui->wavelengthInNmCheck, &CRCWADlg::OnNm}};
    for (auto [b, handler] : checks)
        toggled(b, [this, handler = handler] { (this->*handler)(); }, false);
    connect(ui->accuracySpeedSlider, &QSlider::sliderReleased, this, &CRCWADlg::OnSpeedReleased);
    click(ui->cancelButton, &CRCWADlg::OnCancelRun);
    click(ui->pythonButton, &CRCWADlg::OnPython);
    click(ui->stackNotepadButton, &CRCWADlg::OnNotepadStack);
    click(ui->editOutputControlFileNotepadButton, &CRCWADlg::OnNotepadOutCtr);
    click(ui->editLoopFileNotepadButton, &CRCWADlg::OnEditLoopFile);
    click(ui->loadLoopFileButton, &CRCWADlg::OnLoadLoopFile);
    click(ui->settingsButton, &CRCWADlg::OnSettings);
    click(ui->nearFieldButton, &CRCWADlg::OnNearField);
    click(ui->startOutputEditorButton, &CRCWADlg::OnEditOutCtr);
    click(ui->exitButton, &CRCWADlg::OnExit);
    click(ui->selectStackFileWorkButton, &CRCWADlg::OnSelectStack);
    click(ui->selectOutputControlFileButton, &CRCWADlg::OnSelectOutCtr);
    click(ui->newStackButton, &CRCWADlg::OnNewStack);
    click(ui->stackEditorButton, &CRCWADlg::OnEditStack);
    click(ui->helpButton, &CRCWADlg::OnHelp);
    click(ui->batchButton, &CRCWADlg::OnBatch);
    click(ui->startButton, &CRCWADlg::OnStart);
    click(ui->addResultFileButton, &CRCWADlg::OnAddResultFiles);
    click(ui->removeResultFileButton, &CRCWADlg::OnRemoveResultFiles);
    click(ui->diagramButton, &CRCWADlg::OnDiagram);
    click(ui->selectResultFileButton, &CRCWADlg::OnSelectResultFile);
    click(ui->editResultFileNotepadButton, &CRCWADlg::OnNotepadResultFile);
    click(ui->deleteResultFileButton, &CRCWADlg::OnDeleteResultFile);
    click(ui->showEnergyErrorButton, &CRCWADlg::OnShowEnergyError);
    click(ui->flushEnergyErrorButton, &CRCWADlg::OnFlushEnergyError);
    click(ui->getStackButton, &CRCWADlg::OnGetStack);
    click(ui->setStackButton, &CRCWADlg::OnSetStack);
    click(ui->setInputButton, &CRCWADlg::OnSetInput);
    click(ui->showAnglesButton, &CRCWADlg::OnShowAngles);
    connect(ui->resultFilesDiagramList, &QListWidget::itemDoubleClicked, this, &CRCWADlg::OnResultListDblClk);
    ui->azimuthIncidenceEdit->installEventFilter(this);
    ui->saveResultEdit->installEventFilter(this);
}

void CRCWADlg::AddToolTips()
{
    SetToolTip(1016, m_bProjectMode ? QStringLiteral("Extract results from project file")
                                    : QStringLiteral("Start the regular Computation"));
    const struct {
        int id;
        const char* text;
    } table[] = {
        {1275, "Calculate and Show the Diffraction Angles"},
        {1049, "Start Output Editor"},
        {1029, "Select Output Control File"},
        {1022, "Edit Output Control File with Notepad"},
        {1032, "Add Result Files to Diagram List"},
        {1043, "Remove Result Files from Diagram List"},
        {32835, "Show Diagram"},
        {1054, "Start Stack Editor with selected Stack File"},
        {1151, "Start Stack Editor to build a new Stack File"},
        {1021, "Select the Stack File to work with"},
        {1028, "Edit the selected Stack File with Notepad"},
        {1246, "Lalanne or Li eps-factorization"},
        {1247, "Lalanne factor for eps weighting"},
        {1318, "Exploit symmetry if possible"},
        {1269, "Extract Input & Stack Information from Talven Project File, Define the File where "
               "to write to in the output editor"},
        {1053, "RCWA Solver for 2D gratings (crossed gratings, any mount)"},
        {1051, "RCWA Solver for 1D gratings, classical mount"},
        {1052, "RCWA Solver for 1D gratings, conical mount"},
        {1077, "C-Method Solver for 1D gratings, classical mount"},
        {1253, "Check this box for running a file controlled loop"},
        {1206, "Active Stack File to be run, please load or create a valid file !"},
        {1292, "Select the loop parameter, a grating parameter can also be chosen by attaching a "
               "$ in the ascii stack file"},
        {1382, "Dynamic Order Adaption (max/min for smallest/largest lambda"},
        {1273, "Wavelength in nm (\xC2\xB5m)"},
    };
    for (const auto& entry : table)
        SetToolTip(entry.id, QString::fromUtf8(entry.text));
}

// --- control access -------------------------------------------------------------------

// Menus, accelerators, tooltips and the mode rules speak of the board's controls by command
// identifier; the form knows them by name.
struct BoardControlName {
    int id;
    const char* name;
};
const BoardControlName kBoardControlNames[] = {
    {1, "exitButton"},
    {2, "pythonButton"},
    {3, "cancelButton"},
    {4, "batchButton"},
    {1000, "wavelengthLoopStartEdit"},
    {1001, "wavelengthEdit"},
    {1002, "wavelengthLoopEndEdit"},
    {1003, "lowestRayleighOrderEdit"},
    {1004, "wavelengthLoopStepEdit"},
    {1005, "highestRayleighOrderEdit"},
    {1006, "polarAngleLoopStartEdit"},
    {1007, "azimuthLoopStartEdit"},
    {1008, "polarAngleLoopEndEdit"},
    {1009, "azimuthLoopEndEdit"},
    {1010, "polarAngleLoopStepEdit"},
    {1011, "azimuthLoopStepEdit"},
    {1012, "polarAngleIncidenceEdit"},
    {1013, "azimuthIncidenceEdit"},
    {1014, "stackParameterLoopStartEdit"},
    {1015, "stackParameterLoopEndEdit"},
    {1016, "startButton"},
    {1017, "stackParameterLoopStepEdit"},
    {1018, "stackParameterValueEdit"},
    {1021, "selectStackFileWorkButton"},
    {1022, "editOutputControlFileNotepadButton"},
    {1023, "runProgress"},
    {1024, "progressLabel"},
    {1028, "stackNotepadButton"},
    {1029, "selectOutputControlFileButton"},
    {1030, "settingsButton"},
    {1032, "addResultFileButton"},
    {1033, "rayleighOrdersGroup"},
    {1034, "truncationLoopStartEdit"},
    {1035, "truncationLoopEndEdit"},
    {1036, "truncationLoopStepEdit"},
    {1037, "lambdaLoopRadio"},
    {1038, "truncationLoopRadio"},
    {1039, "thetaLoopRadio"},
    {1040, "phiLoopRadio"},
    {1041, "wildcardLoopRadio"},
    {1043, "removeResultFileButton"},
    {1044, "nearFieldButton"},
    {1049, "startOutputEditorButton"},
    {1050, "selectedResultFileLabel"},
    {1051, "solverClassic1DRadio"},
    {1052, "solverConical1DRadio"},
    {1053, "solver2DRadio"},
    {1054, "stackEditorButton"},
    {1055, "loadLoopFileButton"},
    {1056, "resultFilesDiagramList"},
    {1057, "editLoopFileNotepadButton"},
    {1058, "saveResultEdit"},
    {1059, "wavelengthStartLabel"},
    {1060, "wavelengthEndLabel"},
    {1061, "wavelengthStepLabel"},
    {1062, "rayleighOrdersStepLabel"},
    {1063, "polarAngleStepLabel"},
    {1064, "azimuthStepLabel"},
    {1065, "rayleighOrdersPosLabel"},
    {1066, "polarAngleEndLabel"},
    {1067, "azimuthEndLabel"},
    {1068, "rayleighOrdersNegLabel"},
    {1069, "polarAngleStartLabel"},
    {1070, "azimuthStartLabel"},
    {1071, "azimuthGroup"},
    {1072, "teComputationCheck"},
    {1073, "tmComputationCheck"},
    {1074, "stackParameterStepLabel"},
    {1075, "stackParameterEndLabel"},
    {1076, "stackParameterStartLabel"},
    {1077, "solverCMethod1DRadio"},
    {1078, "loopFileEdit"},
    {1094, "stackParameterPerDCheck"},
    {1100, "stackParameterGroup"},
    {1151, "newStackButton"},
    {1204, "wavelengthGroup"},
    {1205, "polarAngleGroup"},
    {1206, "activeStackFileLabel"},
    {1207, "statusLabel"},
    {1211, "selectResultFileButton"},
    {1219, "editResultFileNotepadButton"},
    {1220, "deleteResultFileButton"},
    {1221, "showEnergyErrorButton"},
    {1222, "flushEnergyErrorButton"},
    {1234, "speedLabel"},
    {1246, "lalanneCheck"},
    {1247, "lalanneFactorEpsWeightingEdit"},
    {1253, "flexiLoopCheck"},
    {1254, "accuracySpeedSlider"},
    {1255, "accuracyLabel"},
    {1260, "accuracySpeedValueLabel"},
    {1269, "getStackButton"},
    {1270, "setStackButton"},
    {1271, "stackFileGroup"},
    {1272, "stackGroup"},
    {1273, "wavelengthInNmCheck"},
    {1274, "setInputButton"},
    {1275, "showAnglesButton"},
    {1292, "loopGroup"},
    {1318, "symmetryCheck"},
    {1382, "dynamicOrdersCheck"},
    {1389, "ordersXYCheck"},
    {1392, "orderXCheck"},
    {1393, "orderYCheck"},
    {32835, "diagramButton"},
    {57670, "helpButton"},
};

QWidget* CRCWADlg::Control(int id) const
{
    for (const BoardControlName& c : kBoardControlNames) {
        if (c.id == id)
            return findChild<QWidget*>(QLatin1String(c.name));
    }
    return nullptr;
}

QAction* CRCWADlg::MenuItem(int id) const
{
    const auto it = m_menuItems.find(id);
    return it == m_menuItems.end() ? nullptr : it->second;
}

void CRCWADlg::EnableControl(int id, bool enable)
{
    // While a run holds the control, the change waits for the run's end.
    QWidget* w = Control(id);
    if (w && !EnableAfterRun(w, enable))
        w->setEnabled(enable);
}

void CRCWADlg::ShowControl(int id, bool show)
{
    if (QWidget* w = Control(id))
        w->setVisible(show);
}

void CRCWADlg::EnableMenuItem(int id, bool enable)
{
    QAction* a = MenuItem(id);
    if (a && !EnableAfterRun(a, enable))
        a->setEnabled(enable);
}

void CRCWADlg::SetControlText(int id, const QString& text)
{
    QWidget* w = Control(id);
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        g->setTitle(text);
        g->setAccessibleName(text);
    }
}

void CRCWADlg::SetToolTip(int id, const QString& text)
{
    if (QWidget* w = Control(id))
        w->setToolTip(text);
}

// --- data exchange --------------------------------------------------------------------

BOOL CRCWADlg::UpdateData(BOOL bSaveAndValidate)
{
    const platform::FieldTable<CBoardParams> fields = board::BoardFields();
    if (!bSaveAndValidate) {
        ++m_iPushingMembers;
        const auto pushed = qScopeGuard([this] { --m_iPushingMembers; });
        platform::ShowFields(this, fields, static_cast<const CBoardParams&>(*this));
        return TRUE;
    }
    if (const auto refused = platform::TakeFields(this, fields, static_cast<CBoardParams&>(*this))) {
        m_bInFocusCheck = true;
        platform::ShowRefusal(this, *refused, QStringLiteral("TALVEN"));
        m_bInFocusCheck = false;
        platform::FocusRefused(*refused);
        return FALSE;
    }
    return TRUE;
}

// --- mode logic -----------------------------------------------------------------------

void CRCWADlg::UpdateControls()
{
    if (!board::IsProjectFile(m_pathGitterFile))
        ReadStackWildcard();
    const board::BoardView view = board::ComputeBoardView(board::ModeInputFrom(*this));
    board::ApplyViewToParams(view, *this);
    if (view.noWildcardMessage)
        model::ShowError(
            QStringLiteral("No wildcard set in stack file - run wavelength loop instead\n"),
            m_pathGitterFile);
    ApplyView(view);
    if (view.pushMembers)
        UpdateData(FALSE);
    m_pathSolverExe = theApp.m_pathInstallDir + QLatin1Char('/') + view.solverProgram;
}

void CRCWADlg::ApplyView(const board::BoardView& view)
{
    // Show the frames before their contents, so nothing flickers through a hidden parent.
    for (const auto& [id, on] : view.visible)
        ShowControl(id, on);
    for (const auto& [id, on] : view.enabled)
        EnableControl(id, on);
    for (const auto& [id, text] : view.captions)
        SetControlText(id, text);
    for (const auto& [id, on] : view.menuEnabled)
        EnableMenuItem(id, on);
}

// --- exits ----------------------------------------------------------------------------

void CRCWADlg::OnExit()
{
    // A calculation the board runs is ended with "Cancel" only.
    if (RefusedDuringRun())
        return;
    if (platform::WaitingForPrograms()) {
        // Closing the board while it waits for a program (the slicing program under the
        // layer dialog) ends that program; the board itself ends once the wait has come back.
        m_bStopLoop = TRUE;
        m_bStopBatch = TRUE;
        platform::StopWaitedPrograms();
        platform::WhenUncovered(this, [this] { OnExit(); });
        return;
    }
    QFile::remove(theApp.m_pathInstallDir + QStringLiteral("/scratch"));
    OnOK();
}

bool CRCWADlg::OnOK()
{
    if (!UpdateData(TRUE))
        return false;
    if (m_bNm)
        ScaleWavelengths(0.001);
    if (m_bDyn)
        m_iRoMinus = -m_iRoPlus;
    board::StoreParameters(*this);
    WriteInputFile();
    accept();
    return true;
}

void CRCWADlg::closeEvent(QCloseEvent* event)
{
    // Closing the window is the Exit command; a refused value keeps the board open.
    OnExit();
    if (result() == QDialog::Accepted && !isVisible())
        event->accept();
    else
        event->ignore();
}

void CRCWADlg::keyPressEvent(QKeyEvent* event)
{
    // Esc starts the Python script like the "Python" button; it never closes the board.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        OnPython();
        return;
    }
    // Enter in a text field ends the entry; it does not press the default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        qobject_cast<QLineEdit*>(focusWidget())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CRCWADlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && !m_bInFocusCheck) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Only a real move of the focus inside the board counts as leaving the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == ui->azimuthIncidenceEdit)
                OnAzimuthChanged();
            else if (watched == ui->saveResultEdit)
                OnSaveResultChanged();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- handlers -------------------------------------------------------------------------

void CRCWADlg::OnLoopMode(int mode)
{
    // A batch lays out each job's rows through this handler while it holds the board.
    if (!m_bBatchRunning && RefusedDuringRun())
        return;
    if (m_bBatchRunning) {
        // The batch set the job's members and solver: the rows are laid out for the job's
        // loop, and nothing is taken from the dialog or changed. The board stays locked for
        // the batch, so no control is enabled here.
        board::BoardView view = board::ComputeBoardView(board::ModeInputFrom(*this));
        view.enabled.clear();
        view.menuEnabled.clear();
        ApplyView(view);
    } else {
        if (!UpdateData(TRUE))
            return;
        UpdateControls();
    }
    ShowControl(1016, !m_bBatchRunning);
    ShowControl(1024, m_bBatchRunning);
    ShowControl(1023, m_bBatchRunning);
    switch (mode) {
    case 0:
        ShowControl(1382, true);
        ShowControl(1068, true);
        ShowControl(1065, true);
        SetControlText(1068, m_bDyn ? QStringLiteral("Min") : QStringLiteral("Neg"));
        SetControlText(1065, m_bDyn ? QStringLiteral("Max") : QStringLiteral("Pos"));
        break;
    case 1:
        ShowControl(1382, false);
        SetControlText(1068, QStringLiteral("Start"));
        SetControlText(1065, QStringLiteral("End"));
        break;
    case 2:
    case 4:
        ShowControl(1382, false);
        ShowControl(1068, true);
        ShowControl(1065, true);
        SetControlText(1068, QStringLiteral("Neg"));
        SetControlText(1065, QStringLiteral("Pos"));
        m_bDyn = FALSE;
        m_iRoMinus = -m_iRoPlus;
        UpdateData(FALSE);
        break;
    default:
        break;
    }
}

void CRCWADlg::OnMethod()
{
    if (RefusedDuringRun())
        return;
    if (!UpdateData(TRUE))
        return;
    UpdateControls();
}

void CRCWADlg::OnLaOrFlexi()
{
    if (RefusedDuringRun())
        return;
    if (!UpdateData(TRUE))
        return;
    UpdateControls();
}

void CRCWADlg::OnAzimuthChanged()
{
    if (RefusedDuringRun())
        return;
    if (!UpdateData(TRUE))
        return;
    UpdateControls();
}

void CRCWADlg::OnSym()
{
    if (RefusedDuringRun())
        return;
    if (!UpdateData(TRUE))
        return;
    UpdateControls();
    if (m_bSym == 1)
        m_flSpeed2D = 0.0f;
}

void CRCWADlg::OnCalcTE()
{
    if (RefusedDuringRun())
        return;
    if (!UpdateData(TRUE))
        return;
    EnableControl(1073, m_bCalcTE == 1);
}

void CRCWADlg::OnCalcTM()
{
    if (RefusedDuringRun())
        return;
    if (!UpdateData(TRUE))
        return;
    EnableControl(1072, m_bCalcTM == 1);
}

void CRCWADlg::OnDyn()
{
    if (RefusedDuringRun())
        return;
    if (!UpdateData(TRUE))
        return;
    if (m_bDyn) {
        SetControlText(1068, QStringLiteral("Min"));
        SetControlText(1065, QStringLiteral("Max"));
        m_iRoMinus = 2 * m_iRoPlus / 3;
    } else {
        SetControlText(1068, QStringLiteral("Neg"));
        SetControlText(1065, QStringLiteral("Pos"));
        m_iRoMinus = -m_iRoPlus;
    }
    UpdateData(FALSE);
}

void CRCWADlg::OnXY()
{
    if (RefusedDuringRun())
        return;
    if (!UpdateData(TRUE))
        return;
    if (m_bXY && m_iRCWA_ProgNo == 3) {
        SetControlText(1068, QStringLiteral("X"));
        SetControlText(1065, QStringLiteral("Y"));
        m_iRoMinus = std::abs(m_iRoMinus);
    } else {
        SetControlText(1068, QStringLiteral("Neg"));
        SetControlText(1065, QStringLiteral("Pos"));
        m_iRoMinus = -std::abs(m_iRoMinus);
    }
    UpdateData(FALSE);
}

void CRCWADlg::ScaleWavelengths(double factor)
{
    m_flWavelength *= factor;
    m_flWEnd *= factor;
    m_flWStart *= factor;
    m_flWStep *= factor;
}

void CRCWADlg::OnNm()
{
    if (RefusedDuringRun())
        return;
    if (!UpdateData(TRUE))
        return;
    if (m_bNm) {
        SetControlText(1204, QStringLiteral(" Wavelength in nm"));
        ScaleWavelengths(1000.0);
    } else {
        SetControlText(1204, QStringLiteral(" Wavelength in microns"));
        ScaleWavelengths(0.001);
    }
    UpdateData(FALSE);
}

void CRCWADlg::OnSpeedReleased()
{
    if (RefusedDuringRun())
        return;
    m_flSpeed2D = float(m_sliderSpeed->value()) / 10.0f;
    const double shown = (double(m_flSpeed2D) + 1.0) * (double(m_flSpeed2D) + 1.0);
    ui->accuracySpeedValueLabel->setText(QString::asprintf("%G", shown));
    UpdateData(TRUE);
}

void CRCWADlg::OnCancelRun()
{
    m_bStopLoop = TRUE;
    m_bStopBatch = TRUE;
}

void CRCWADlg::OnPython()
{
    if (RefusedDuringRun())
        return;
    // Without the script ipython would only complain on the board's own output.
    if (!QFileInfo(m_pathPython).isFile()) {
        model::ShowError(QStringLiteral("The Python script does not exist:\n") + m_pathPython +
                         QStringLiteral("\nChoose the script in General Settings."));
        return;
    }
    // The script path is one argument: no shell sees it.
    platform::ProgramStart start;
    start.program = platform::FindProgramOnPath(QStringLiteral("ipython"));
    if (start.program.isEmpty())
        start.program = QStringLiteral("ipython");
    start.arguments = {m_pathPython};
    start.workingFolder = QDir::currentPath();
    if (platform::RunProgramBlocking(start).outcome == platform::ProgramOutcome::FailedToStart)
        platform::ReportProgramNotStarted(
            QStringLiteral("The Python script could not be started:\n") + m_pathPython,
            start.program + QLatin1Char(' ') + m_pathPython,
            QStringLiteral("Install IPython so that \"ipython\" is found on the PATH; the "
                           "script is chosen in General Settings."));
}

void CRCWADlg::OnNotepadStack()
{
    if (RefusedDuringRun())
        return;
    platform::OpenInTextEditor(m_pathGitterFile, true);
    if (!UpdateData(TRUE))
        return;
    UpdateControls();
}

void CRCWADlg::OnNotepadOutCtr()
{
    if (RefusedDuringRun())
        return;
    platform::OpenInTextEditor(m_pathOutCtrFile, false);
}

void CRCWADlg::OnEditLoopFile()
{
    if (RefusedDuringRun())
        return;
    platform::OpenInTextEditor(m_pathLoopFile, true);
    if (!UpdateData(TRUE))
        return;
    UpdateControls();
}

void CRCWADlg::OnLoadLoopFile()
{
    if (RefusedDuringRun())
        return;
    if (!UpdateData(TRUE))
        return;
    const QString chosen = board::PickFile(
        board::FilePick(this, QStringLiteral("Select an talven loop file"),
                        QStringLiteral("Talven Loop File (*.tlf)"), m_pathLoopFile,
                        QStringLiteral("Input"), theApp.m_pathOutputDir));
    if (chosen.isEmpty())
        return;
    m_pathLoopFile = chosen;
    UpdateData(FALSE);
    UpdateControls();
}

void CRCWADlg::OnSaveResultChanged()
{
    if (RefusedDuringRun())
        return;
    const QString text = ui->saveResultEdit->text();
    const QFileInfo info(text);
    if (!text.isEmpty() && QFileInfo(info.path()).isDir()) {
        // The result name is what the solver puts its extensions behind.
        QString base = text;
        const int slash = base.lastIndexOf(QLatin1Char('/'));
        const int dot = base.lastIndexOf(QLatin1Char('.'));
        if (dot > slash)
            base.truncate(dot);
        if (base.endsWith(QLatin1Char('*')))
            base.chop(1);
        SetResultFile(base);
        return;
    }
    m_bInFocusCheck = true;
    model::ShowError(QStringLiteral("No valid path"));
    m_bInFocusCheck = false;
    ui->saveResultEdit->setFocus();
}

void CRCWADlg::OnHelp()
{
    if (RefusedDuringRun())
        return;
    board::OpenHelp(board::kHelpBoard);
}

void CRCWADlg::OnAbout()
{
    if (RefusedDuringRun())
        return;
    CAboutDlg about(this);
    about.exec();
}
