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
#include <QSignalBlocker>
#include <QSlider>
#include <cmath>
#include <functional>

#include "board/files/LalanneChange.h"
#include "board/runs/AppendDuringRun.h"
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
    model::SetBoardHooks({[this] { return Method(); }, [this]() -> QWidget* { return this; }});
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
    // A run of a board that was killed may have left the file on "Append", and stacks in
    // their Lalanne form: given back before anything reads them.
    board::GiveBackAppendLeftover(m_pathOutCtrFile);
    board::LalanneChange::GiveBackLeftoversAtStartUp();
    // "Save Result in:" shows the file the solver will write: the one the output-control file
    // names, not a default that no file holds.
    if (const auto named = ReadOutCtrString(m_pathOutCtrFile, 3); named && !named->isEmpty())
        m_pathSaveResult = *named;
    m_resultFileShown = m_pathSaveResult;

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
    EnableControl("tmComputationCheck", m_bCalcTE == 1);
    EnableControl("teComputationCheck", m_bCalcTM == 1);
    EnableMenuItem("diagramAction", false);
    EnableMenuItem("removeCurveAction", false);
    EnableControl("diagramButton", false);
    EnableControl("removeResultFileButton", false);
    setWindowIcon(m_hIcon);
    SetResultFile(m_pathResultFile);
    if (platform::IsReadableFile(m_pathResultFile)) {
        EnableControl("deleteResultFileButton", true);
    } else {
        EnableControl("deleteResultFileButton", false);
        EnableControl("editResultFileNotepadButton", false);
    }
    if (!QFileInfo::exists(theApp.m_pathInstallDir + QStringLiteral("/energy_error.txt")))
        EnableControl("showEnergyErrorButton", false);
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
    for (const char* name : {"ordersXYCheck", "loopFileEdit", "loadLoopFileButton",
                             "deleteResultFileButton", "runProgress", "progressLabel"})
        ShowControl(name, false);
    for (const char* name : {"stackEditorButton", "stackNotepadButton", "activeStackFileLabel",
                             "saveResultEdit", "startButton", "cancelButton", "showAnglesButton",
                             "selectResultFileButton", "editResultFileNotepadButton"})
        EnableControl(name, false);
    ui->selectStackFileWorkButton->setDefault(true);
    // Each radio's id is the number its loop mode or method is stored as.
    using board::LoopMode;
    using board::LoopModeNumber;
    using model::Method;
    m_loopGroup = new QButtonGroup(this);
    m_loopGroup->addButton(ui->lambdaLoopRadio, LoopModeNumber(LoopMode::Wavelength));
    m_loopGroup->addButton(ui->truncationLoopRadio, LoopModeNumber(LoopMode::Truncation));
    m_loopGroup->addButton(ui->thetaLoopRadio, LoopModeNumber(LoopMode::PolarAngle));
    m_loopGroup->addButton(ui->wildcardLoopRadio, LoopModeNumber(LoopMode::Wildcard));
    m_loopGroup->addButton(ui->phiLoopRadio, LoopModeNumber(LoopMode::Azimuth));
    m_methodGroup = new QButtonGroup(this);
    m_methodGroup->addButton(ui->solverClassic1DRadio, model::MethodNumber(Method::Classic1D));
    m_methodGroup->addButton(ui->solverCMethod1DRadio, model::MethodNumber(Method::CMethod1D));
    m_methodGroup->addButton(ui->solverConical1DRadio, model::MethodNumber(Method::Conical1D));
    m_methodGroup->addButton(ui->solver2DRadio, model::MethodNumber(Method::TwoD));
}

void CRCWADlg::BuildMenu()
{
    m_menuBar = new QMenuBar(this);
    layout()->setMenuBar(m_menuBar);
    const auto add = [this](QMenu* menu, const char* name, const QString& text,
                            void (CRCWADlg::*handler)(), bool enabled = true) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, handler);
        m_menuItems[action->objectName()] = action;
    };
    QMenu* file = m_menuBar->addMenu(QStringLiteral("File"));
    add(file, "loadStackFileAction", QStringLiteral("Load &Stack File"), &CRCWADlg::OnSelectStack);
    add(file, "loadOutputFileAction", QStringLiteral("Load &Output File"),
        &CRCWADlg::OnSelectOutCtr);
    file->addSeparator();
    add(file, "resultFileAction", QStringLiteral("&Result File"), &CRCWADlg::OnSelectResultFile,
        false);
    add(file, "newStackFileAction", QStringLiteral("&New Stack File"), &CRCWADlg::OnNewStack);
    file->addSeparator();
    add(file, "exitAction", QStringLiteral("&Exit"), &CRCWADlg::OnExit);
    QMenu* edit = m_menuBar->addMenu(QStringLiteral("Edit"));
    add(edit, "editStackFileAction", QStringLiteral("Edit &Stack File"), &CRCWADlg::OnEditStack);
    add(edit, "editOutCtrAction", QStringLiteral("Edit &OutCtr "), &CRCWADlg::OnEditOutCtr);
    QMenu* project = m_menuBar->addMenu(QStringLiteral("Project"));
    add(project, "getStackAction", QStringLiteral("Get Stack"), &CRCWADlg::OnGetStack, false);
    add(project, "setStackAction", QStringLiteral("Set Stack"), &CRCWADlg::OnSetStack, false);
    add(project, "setInputAction", QStringLiteral("Set Input"), &CRCWADlg::OnSetInput, false);
    QMenu* misc = m_menuBar->addMenu(QStringLiteral("Misc"));
    add(misc, "settingsAction", QStringLiteral("&Settings"), &CRCWADlg::OnSettings);
    misc->addSeparator();
    add(misc, "showAnglesAction", QStringLiteral("Show Angles"), &CRCWADlg::OnShowAngles, false);
    misc->addSeparator();
    add(misc, "addCurveAction", QStringLiteral("Add Curve"), &CRCWADlg::OnAddResultFiles);
    add(misc, "removeCurveAction", QStringLiteral("Remove Curve"), &CRCWADlg::OnRemoveResultFiles);
    add(misc, "diagramAction", QStringLiteral("Diagram"), &CRCWADlg::OnDiagram, false);
    // The About item that a desktop without a window menu cannot offer there.
    const QString about = platform::LoadString(101);
    if (!about.isEmpty()) {
        QMenu* help = m_menuBar->addMenu(QStringLiteral("&Help"));
        add(help, "aboutAction", about, &CRCWADlg::OnAbout);
    }
}

void CRCWADlg::BuildAccelerators()
{
    const struct {
        QKeySequence keys;
        const char* name;  // of the button or menu item the key stands for
    } table[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Pause), "cancelButton"},
        {QKeySequence(Qt::CTRL | Qt::Key_E), "stackEditorButton"},
        {QKeySequence(Qt::ALT | Qt::Key_R), "startButton"},
        {QKeySequence(Qt::CTRL | Qt::Key_N), "newStackButton"},
        {QKeySequence(Qt::CTRL | Qt::Key_O), "startOutputEditorButton"},
        {QKeySequence(Qt::CTRL | Qt::Key_X), "exitButton"},
        {QKeySequence(Qt::CTRL | Qt::Key_P), "settingsAction"},
        {QKeySequence(Qt::CTRL | Qt::Key_S), "selectStackFileWorkButton"},
        {QKeySequence(Qt::CTRL | Qt::Key_R), "selectResultFileButton"},
        {QKeySequence(Qt::CTRL | Qt::Key_A), "addResultFileButton"},
        {QKeySequence(Qt::CTRL | Qt::Key_D), "diagramButton"},
    };
    for (const auto& entry : table) {
        const QString name = QLatin1String(entry.name);
        Q_ASSERT_X(MenuItem(name) || findChild<QWidget*>(name), "BuildAccelerators", entry.name);
        auto* shortcut = new QShortcut(entry.keys, this);
        connect(shortcut, &QShortcut::activated, this,
                [this, name] { CommandFromAccelerator(name); });
    }
    // F1 opens the help like the "?" button.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &CRCWADlg::OnHelp);
}

void CRCWADlg::CommandFromAccelerator(const QString& name)
{
    // A key acts as the button or menu item it stands for, and not while that is disabled.
    if (QAction* action = MenuItem(name)) {
        if (action->isEnabled())
            action->trigger();
        return;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(Control(name))) {
        // "Diagram" is off only because the list is empty (and not because a run holds the
        // board, which disables "Add" too): its key says so instead of doing nothing.
        const QWidget* add = Control("addResultFileButton");
        if (name == QLatin1String("diagramButton") && !button->isEnabled() && m_nResultFiles == 0 &&
            add && add->isEnabled())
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
    using board::LoopMode;
    const std::pair<QAbstractButton*, LoopMode> loopRadios[] = {
        {ui->lambdaLoopRadio, LoopMode::Wavelength},
        {ui->truncationLoopRadio, LoopMode::Truncation},
        {ui->thetaLoopRadio, LoopMode::PolarAngle},
        {ui->wildcardLoopRadio, LoopMode::Wildcard},
        {ui->phiLoopRadio, LoopMode::Azimuth}};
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
    // The speed is taken at every move of the slider, by keys, wheel, a click beside the
    // handle or an assistive tool; a drag with the mouse counts once, when it is released.
    connect(ui->accuracySpeedSlider, &QSlider::valueChanged, this, [this] {
        if (!m_sliderSpeed->isSliderDown())
            OnSpeedReleased();
    });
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
    SetToolTip("startButton", m_bProjectMode ? QStringLiteral("Extract results from project file")
                                             : QStringLiteral("Start the regular Computation"));
    const struct {
        const char* name;
        const char* text;
    } table[] = {
        {"showAnglesButton", "Calculate and Show the Diffraction Angles"},
        {"startOutputEditorButton", "Start Output Editor"},
        {"selectOutputControlFileButton", "Select Output Control File"},
        {"editOutputControlFileNotepadButton", "Edit Output Control File with Notepad"},
        {"addResultFileButton", "Add Result Files to Diagram List"},
        {"removeResultFileButton", "Remove Result Files from Diagram List"},
        {"diagramButton", "Show Diagram"},
        {"stackEditorButton", "Start Stack Editor with selected Stack File"},
        {"newStackButton", "Start Stack Editor to build a new Stack File"},
        {"selectStackFileWorkButton", "Select the Stack File to work with"},
        {"stackNotepadButton", "Edit the selected Stack File with Notepad"},
        {"lalanneCheck", "Lalanne or Li eps-factorization"},
        {"lalanneFactorEpsWeightingEdit", "Lalanne factor for eps weighting"},
        {"symmetryCheck", "Exploit symmetry if possible"},
        {"getStackButton", "Extract Input & Stack Information from Talven Project File, Define "
                           "the File where to write to in the output editor"},
        {"solver2DRadio", "RCWA Solver for 2D gratings (crossed gratings, any mount)"},
        {"solverClassic1DRadio", "RCWA Solver for 1D gratings, classical mount"},
        {"solverConical1DRadio", "RCWA Solver for 1D gratings, conical mount"},
        {"solverCMethod1DRadio", "C-Method Solver for 1D gratings, classical mount"},
        {"flexiLoopCheck", "Check this box for running a file controlled loop"},
        {"activeStackFileLabel",
         "Active Stack File to be run, please load or create a valid file !"},
        {"loopGroup", "Select the loop parameter, a grating parameter can also be chosen by "
                      "attaching a $ in the ascii stack file"},
        {"dynamicOrdersCheck", "Dynamic Order Adaption (max/min for smallest/largest lambda"},
        {"wavelengthInNmCheck", "Wavelength in nm (\xC2\xB5m)"},
    };
    for (const auto& entry : table)
        SetToolTip(QLatin1String(entry.name), QString::fromUtf8(entry.text));
}

// --- control access -------------------------------------------------------------------

QWidget* CRCWADlg::Control(const QString& name) const
{
    // Every name the board's code uses is one the form has: a typo must not pass unnoticed.
    QWidget* w = findChild<QWidget*>(name);
    Q_ASSERT_X(w, "CRCWADlg::Control", qPrintable(name));
    return w;
}

QAction* CRCWADlg::MenuItem(const QString& name) const
{
    const auto it = m_menuItems.find(name);
    return it == m_menuItems.end() ? nullptr : it->second;
}

void CRCWADlg::EnableControl(const QString& name, bool enable)
{
    // While a run holds the control, the change waits for the run's end.
    QWidget* w = Control(name);
    if (w && !EnableAfterRun(w, enable))
        w->setEnabled(enable);
}

void CRCWADlg::ShowControl(const QString& name, bool show)
{
    if (QWidget* w = Control(name))
        w->setVisible(show);
}

void CRCWADlg::EnableMenuItem(const QString& name, bool enable)
{
    QAction* a = MenuItem(name);
    if (a && !EnableAfterRun(a, enable))
        a->setEnabled(enable);
}

void CRCWADlg::SetControlText(const QString& name, const QString& text)
{
    QWidget* w = Control(name);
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

void CRCWADlg::SetToolTip(const QString& name, const QString& text)
{
    if (QWidget* w = Control(name))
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
    // Controls are applied in the order of their names, frames and contents mixed: the order
    // cannot show, since nothing is painted before the handler returns to the event loop.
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

void CRCWADlg::OnLoopMode(board::LoopMode mode)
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
    ShowControl("startButton", !m_bBatchRunning);
    ShowControl("progressLabel", m_bBatchRunning);
    ShowControl("runProgress", m_bBatchRunning);
    switch (mode) {
    case board::LoopMode::Wavelength:
        ShowControl("dynamicOrdersCheck", true);
        ShowControl("rayleighOrdersNegLabel", true);
        ShowControl("rayleighOrdersPosLabel", true);
        SetControlText("rayleighOrdersNegLabel",
                       m_bDyn ? QStringLiteral("Min") : QStringLiteral("Neg"));
        SetControlText("rayleighOrdersPosLabel",
                       m_bDyn ? QStringLiteral("Max") : QStringLiteral("Pos"));
        break;
    case board::LoopMode::Truncation:
        ShowControl("dynamicOrdersCheck", false);
        SetControlText("rayleighOrdersNegLabel", QStringLiteral("Start"));
        SetControlText("rayleighOrdersPosLabel", QStringLiteral("End"));
        break;
    case board::LoopMode::PolarAngle:
    case board::LoopMode::Azimuth:
        ShowControl("dynamicOrdersCheck", false);
        ShowControl("rayleighOrdersNegLabel", true);
        ShowControl("rayleighOrdersPosLabel", true);
        SetControlText("rayleighOrdersNegLabel", QStringLiteral("Neg"));
        SetControlText("rayleighOrdersPosLabel", QStringLiteral("Pos"));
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
    EnableControl("tmComputationCheck", m_bCalcTE == 1);
}

void CRCWADlg::OnCalcTM()
{
    if (RefusedDuringRun())
        return;
    if (!UpdateData(TRUE))
        return;
    EnableControl("teComputationCheck", m_bCalcTM == 1);
}

void CRCWADlg::OnDyn()
{
    if (RefusedDuringRun())
        return;
    if (!UpdateData(TRUE))
        return;
    if (m_bDyn) {
        SetControlText("rayleighOrdersNegLabel", QStringLiteral("Min"));
        SetControlText("rayleighOrdersPosLabel", QStringLiteral("Max"));
        m_iRoMinus = 2 * m_iRoPlus / 3;
    } else {
        SetControlText("rayleighOrdersNegLabel", QStringLiteral("Neg"));
        SetControlText("rayleighOrdersPosLabel", QStringLiteral("Pos"));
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
    if (m_bXY && Method() == model::Method::TwoD) {
        SetControlText("rayleighOrdersNegLabel", QStringLiteral("X"));
        SetControlText("rayleighOrdersPosLabel", QStringLiteral("Y"));
        m_iRoMinus = std::abs(m_iRoMinus);
    } else {
        SetControlText("rayleighOrdersNegLabel", QStringLiteral("Neg"));
        SetControlText("rayleighOrdersPosLabel", QStringLiteral("Pos"));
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
        SetControlText("wavelengthGroup", QStringLiteral(" Wavelength in nm"));
        ScaleWavelengths(1000.0);
    } else {
        SetControlText("wavelengthGroup", QStringLiteral(" Wavelength in microns"));
        ScaleWavelengths(0.001);
    }
    UpdateData(FALSE);
}

void CRCWADlg::OnSpeedReleased()
{
    // The run goes on with the speed it started with, and a handler beneath a box above the
    // board (the slider moved there by an assistive tool) with the speed it took: the slider
    // says so again.
    if (RefusedDuringRun() || platform::Covered(this)) {
        const QSignalBlocker quiet(m_sliderSpeed);
        m_sliderSpeed->setValue(static_cast<int>(std::lround(m_flSpeed2D * 10.0f)));
        return;
    }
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
    start.arguments = {platform::FileArgument(m_pathPython)};
    start.workingFolder = QDir::currentPath();
    if (platform::RunProgramBlocking(start).outcome == platform::ProgramOutcome::FailedToStart)
        platform::ReportProgramNotStarted(
            QStringLiteral("The Python script could not be started:\n") + m_pathPython,
            start.program + QLatin1Char(' ') + start.arguments.constFirst(),
            QStringLiteral("Install IPython so that \"ipython\" is found on the PATH; the "
                           "script is chosen in General Settings."));
}

void CRCWADlg::OnNotepadStack()
{
    if (RefusedDuringRun())
        return;
    if (!HasStackFile()) {
        model::ShowError(QStringLiteral("No stack file is selected"));
        return;
    }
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
    if (TakeSaveResultField())
        return;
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
