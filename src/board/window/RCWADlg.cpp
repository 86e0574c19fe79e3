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
    m_sliderSpeed = ui->c1254;
    m_listResults = ui->c1056;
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
    ui->c1392->setChecked(true);
    ui->c1393->setChecked(true);
}

void CRCWADlg::FixRunSlot()
{
    // "Start" and, while a run goes on, the progress bar with its text share one slot of
    // fixed size, so no other button moves under the user's pointer when a run starts.
    const QString caption = ui->c1016->text();
    int width = ui->c1016->sizeHint().width();
    ui->c1016->setText(QStringLiteral("Extract Results"));
    width = std::max(width, ui->c1016->sizeHint().width());
    ui->c1016->setText(caption);
    const int text = ui->c1024->fontMetrics().horizontalAdvance(QStringLiteral(" 100% done")) + 4;
    ui->c1024->setFixedWidth(text);
    const int spacing = ui->runSlot->layout()->spacing();
    width = std::max(width, text + spacing + 100);
    const int height = std::max(ui->c1016->sizeHint().height(), ui->c1023->sizeHint().height());
    ui->runSlot->setFixedSize(width, height);
}

void CRCWADlg::FixBoardSize()
{
    // Every mode shows another set of rows and 2D controls. Measured once with all of them
    // shown, the columns keep one width in every mode (a change of the loop quantity moves
    // nothing in the other column), and the window never gets smaller than the size at which
    // every control of every mode is visible.
    std::vector<QWidget*> shown;
    for (QWidget* area : {static_cast<QWidget*>(ui->c1292), static_cast<QWidget*>(ui->grpComputation)})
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
    const QList<QGroupBox*> right = {ui->c1272, ui->grpOutput, ui->grpProject, ui->c1271,
                                      ui->grpComputation};
    int rightWidth = 0;
    for (QGroupBox* g : right)
        rightWidth = std::max(rightWidth, g->sizeHint().width());
    ui->c1292->setMinimumWidth(ui->c1292->sizeHint().width());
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
    ui->c1021->setDefault(true);
    m_loopGroup = new QButtonGroup(this);
    m_loopGroup->addButton(ui->c1037, 0);
    m_loopGroup->addButton(ui->c1038, 1);
    m_loopGroup->addButton(ui->c1039, 2);
    m_loopGroup->addButton(ui->c1041, 3);
    m_loopGroup->addButton(ui->c1040, 4);
    m_methodGroup = new QButtonGroup(this);
    m_methodGroup->addButton(ui->c1051, 0);
    m_methodGroup->addButton(ui->c1077, 1);
    m_methodGroup->addButton(ui->c1052, 2);
    m_methodGroup->addButton(ui->c1053, 3);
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
        {ui->c1037, 0}, {ui->c1038, 1}, {ui->c1039, 2}, {ui->c1041, 3}, {ui->c1040, 4}};
    for (auto [b, mode] : loopRadios)
        toggled(b, [this, mode = mode] { OnLoopMode(mode); }, true);
    for (QAbstractButton* b : {ui->c1051, ui->c1077, ui->c1052, ui->c1053})
        toggled(b, [this] { OnMethod(); }, true);
    const std::pair<QAbstractButton*, void (CRCWADlg::*)()> checks[] = {
        {ui->c1246, &CRCWADlg::OnLaOrFlexi}, {ui->c1253, &CRCWADlg::OnLaOrFlexi},
        {ui->c1318, &CRCWADlg::OnSym},       {ui->c1072, &CRCWADlg::OnCalcTE},
        {ui->c1073, &CRCWADlg::OnCalcTM},    {ui->c1382, &CRCWADlg::OnDyn},
        {ui->c1389, &CRCWADlg::OnXY},        {ui->c1273, &CRCWADlg::OnNm}};
    for (auto [b, handler] : checks)
        toggled(b, [this, handler = handler] { (this->*handler)(); }, false);
    connect(ui->c1254, &QSlider::sliderReleased, this, &CRCWADlg::OnSpeedReleased);
    click(ui->c3, &CRCWADlg::OnCancelRun);
    click(ui->c2, &CRCWADlg::OnPython);
    click(ui->c1028, &CRCWADlg::OnNotepadStack);
    click(ui->c1022, &CRCWADlg::OnNotepadOutCtr);
    click(ui->c1057, &CRCWADlg::OnEditLoopFile);
    click(ui->c1055, &CRCWADlg::OnLoadLoopFile);
    click(ui->c1030, &CRCWADlg::OnSettings);
    click(ui->c1044, &CRCWADlg::OnNearField);
    click(ui->c1049, &CRCWADlg::OnEditOutCtr);
    click(ui->c1, &CRCWADlg::OnExit);
    click(ui->c1021, &CRCWADlg::OnSelectStack);
    click(ui->c1029, &CRCWADlg::OnSelectOutCtr);
    click(ui->c1151, &CRCWADlg::OnNewStack);
    click(ui->c1054, &CRCWADlg::OnEditStack);
    click(ui->c57670, &CRCWADlg::OnHelp);
    click(ui->c4, &CRCWADlg::OnBatch);
    click(ui->c1016, &CRCWADlg::OnStart);
    click(ui->c1032, &CRCWADlg::OnAddResultFiles);
    click(ui->c1043, &CRCWADlg::OnRemoveResultFiles);
    click(ui->c32835, &CRCWADlg::OnDiagram);
    click(ui->c1211, &CRCWADlg::OnSelectResultFile);
    click(ui->c1219, &CRCWADlg::OnNotepadResultFile);
    click(ui->c1220, &CRCWADlg::OnDeleteResultFile);
    click(ui->c1221, &CRCWADlg::OnShowEnergyError);
    click(ui->c1222, &CRCWADlg::OnFlushEnergyError);
    click(ui->c1269, &CRCWADlg::OnGetStack);
    click(ui->c1270, &CRCWADlg::OnSetStack);
    click(ui->c1274, &CRCWADlg::OnSetInput);
    click(ui->c1275, &CRCWADlg::OnShowAngles);
    connect(ui->c1056, &QListWidget::itemDoubleClicked, this, &CRCWADlg::OnResultListDblClk);
    ui->c1013->installEventFilter(this);
    ui->c1058->installEventFilter(this);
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
    {1, "c1"},
    {2, "c2"},
    {3, "c3"},
    {4, "c4"},
    {1000, "c1000"},
    {1001, "c1001"},
    {1002, "c1002"},
    {1003, "c1003"},
    {1004, "c1004"},
    {1005, "c1005"},
    {1006, "c1006"},
    {1007, "c1007"},
    {1008, "c1008"},
    {1009, "c1009"},
    {1010, "c1010"},
    {1011, "c1011"},
    {1012, "c1012"},
    {1013, "c1013"},
    {1014, "c1014"},
    {1015, "c1015"},
    {1016, "c1016"},
    {1017, "c1017"},
    {1018, "c1018"},
    {1021, "c1021"},
    {1022, "c1022"},
    {1023, "c1023"},
    {1024, "c1024"},
    {1028, "c1028"},
    {1029, "c1029"},
    {1030, "c1030"},
    {1032, "c1032"},
    {1033, "c1033"},
    {1034, "c1034"},
    {1035, "c1035"},
    {1036, "c1036"},
    {1037, "c1037"},
    {1038, "c1038"},
    {1039, "c1039"},
    {1040, "c1040"},
    {1041, "c1041"},
    {1043, "c1043"},
    {1044, "c1044"},
    {1049, "c1049"},
    {1050, "c1050"},
    {1051, "c1051"},
    {1052, "c1052"},
    {1053, "c1053"},
    {1054, "c1054"},
    {1055, "c1055"},
    {1056, "c1056"},
    {1057, "c1057"},
    {1058, "c1058"},
    {1059, "c1059"},
    {1060, "c1060"},
    {1061, "c1061"},
    {1062, "c1062"},
    {1063, "c1063"},
    {1064, "c1064"},
    {1065, "c1065"},
    {1066, "c1066"},
    {1067, "c1067"},
    {1068, "c1068"},
    {1069, "c1069"},
    {1070, "c1070"},
    {1071, "c1071"},
    {1072, "c1072"},
    {1073, "c1073"},
    {1074, "c1074"},
    {1075, "c1075"},
    {1076, "c1076"},
    {1077, "c1077"},
    {1078, "c1078"},
    {1094, "c1094"},
    {1100, "c1100"},
    {1151, "c1151"},
    {1204, "c1204"},
    {1205, "c1205"},
    {1206, "c1206"},
    {1207, "c1207"},
    {1211, "c1211"},
    {1219, "c1219"},
    {1220, "c1220"},
    {1221, "c1221"},
    {1222, "c1222"},
    {1234, "c1234"},
    {1246, "c1246"},
    {1247, "c1247"},
    {1253, "c1253"},
    {1254, "c1254"},
    {1255, "c1255"},
    {1260, "c1260"},
    {1269, "c1269"},
    {1270, "c1270"},
    {1271, "c1271"},
    {1272, "c1272"},
    {1273, "c1273"},
    {1274, "c1274"},
    {1275, "c1275"},
    {1292, "c1292"},
    {1318, "c1318"},
    {1382, "c1382"},
    {1389, "c1389"},
    {1392, "c1392"},
    {1393, "c1393"},
    {32835, "c32835"},
    {57670, "c57670"},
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
            if (watched == ui->c1013)
                OnAzimuthChanged();
            else if (watched == ui->c1058)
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
    ui->c1260->setText(QString::asprintf("%G", shown));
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
    const QString text = ui->c1058->text();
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
    ui->c1058->setFocus();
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
