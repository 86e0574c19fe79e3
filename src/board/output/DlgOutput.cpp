#include "board/output/DlgOutput.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "board/files/ActiveFile.h"
#include "board/window/Help.h"
#include "board/settings/PickerFolders.h"
#include "model/MessageBox.h"
#include "platform/FieldExchange.h"
#include "platform/FilePicker.h"
#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "ui_DlgOutput.h"

namespace {

constexpr int kMatrixEdits[4] = {1089, 1090, 1091, 1092};
constexpr int kMatrixPickers[4] = {1049, 1051, 1052, 1053};

// The editor's rules speak of its controls by identifier; the form knows them by name.
struct ControlName {
    int id;
    const char* name;
};
const ControlName kControlNames[] = {
    {1, "c1"},
    {2, "c2"},
    {3, "c3"},
    {1049, "c1049"},
    {1050, "c1050"},
    {1051, "c1051"},
    {1052, "c1052"},
    {1053, "c1053"},
    {1054, "c1054"},
    {1055, "c1055"},
    {1075, "c1075"},
    {1076, "c1076"},
    {1077, "c1077"},
    {1078, "c1078"},
    {1079, "c1079"},
    {1080, "c1080"},
    {1081, "c1081"},
    {1082, "c1082"},
    {1083, "c1083"},
    {1084, "c1084"},
    {1085, "c1085"},
    {1086, "c1086"},
    {1087, "c1087"},
    {1088, "c1088"},
    {1089, "c1089"},
    {1090, "c1090"},
    {1091, "c1091"},
    {1092, "c1092"},
    {1093, "c1093"},
    {1094, "c1094"},
    {1095, "c1095"},
    {1096, "c1096"},
    {1097, "c1097"},
    {1098, "c1098"},
    {1099, "c1099"},
    {1100, "c1100"},
    {1101, "c1101"},
    {1186, "c1186"},
    {1187, "c1187"},
    {1213, "c1213"},
    {1214, "c1214"},
    {1215, "c1215"},
    {1216, "c1216"},
    {1221, "c1221"},
    {1223, "c1223"},
    {1275, "c1275"},
};

const char* ControlNameOf(int id)
{
    for (const ControlName& c : kControlNames) {
        if (c.id == id)
            return c.name;
    }
    return nullptr;
}

// The editor's fields in the order in which they are taken; radios of a group in the order
// of their values.
using O = COutputControl;
using platform::CheckField;
using platform::IntField;
using platform::RadioField;
using platform::TextField;
const char* const kSplitRadios[] = {"c1075", "c1076", "c1077"};
const char* const kAppendRadios[] = {"c1097", "c1098"};
const char* const kStyleRadios[] = {"c1213", "c1214", "c1221"};
const char* const kDigitsRadios[] = {"c1215", "c1216"};
const char* const kValueRadios[] = {"c1081", "c1082", "c1083", "c1099",
                                    "c1084", "c1088", "c1223", "c1275"};
const platform::Field<O> kFields[] = {
    RadioField(kSplitRadios, &O::m_iSplit),
    RadioField(kAppendRadios, &O::m_iAppend),
    CheckField("c1079", &O::m_bReflection),
    CheckField("c1078", &O::m_bTransmission),
    RadioField(kStyleRadios, &O::m_iStyle),
    RadioField(kDigitsRadios, &O::m_iDigits),
    CheckField("c1085", &O::m_bPercent),
    RadioField(kValueRadios, &O::m_iEff),
    IntField("c1086", &O::m_nOrder, 0),
    CheckField("c1093", &O::m_bMatrix, 0),
    TextField("c1089", &O::m_strMatrix, 0),
    IntField("c1087", &O::m_nOrder, 1),
    CheckField("c1094", &O::m_bMatrix, 1),
    TextField("c1090", &O::m_strMatrix, 1),
    IntField("c1186", &O::m_nOrder, 2),
    CheckField("c1095", &O::m_bMatrix, 2),
    TextField("c1091", &O::m_strMatrix, 2),
    IntField("c1187", &O::m_nOrder, 3),
    CheckField("c1096", &O::m_bMatrix, 3),
    TextField("c1092", &O::m_strMatrix, 3),
    CheckField("c1100", &O::m_bProjectFile),
    TextField("c1101", &O::m_strProjectFile),
    CheckField("c1080", &O::m_bShowInfo),
};

const char* const kMatrixTags[4] = {"RTE", "RTM", "TTE", "TTM"};

}  // namespace

CDlgOutput::CDlgOutput(const OutputBoardValues& board, const QString& outCtrPath,
                       QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::DlgOutput>()), m_board(board),
      m_pathOutCtr(outCtrPath)
{
    ui->setupUi(this);
    m_state.Read(m_pathOutCtr, m_board);

    // Handlers that re-run the rules; the others only take their value at the next take.
    for (int id : {1075, 1076, 1077, 1078, 1079, 1093, 1094, 1095, 1096, 1100, 1213, 1214, 1221,
                   1215, 1216})
        connect(Button(id), &QAbstractButton::clicked, this, [this] { OnStateControl(); });
    for (int i = 0; i < 4; ++i)
        connect(Button(kMatrixPickers[i]), &QAbstractButton::clicked, this,
                [this, i] { OnPickMatrix(i); });
    connect(ui->c1054, &QPushButton::clicked, this, &CDlgOutput::OnPickProject);
    connect(ui->c1055, &QPushButton::clicked, this, &CDlgOutput::OnGetPropagativeOrders);
    connect(ui->c3, &QPushButton::clicked, this, &CDlgOutput::OnSaveAs);
    connect(ui->c1, &QPushButton::clicked, this, &CDlgOutput::accept);
    connect(ui->c2, &QPushButton::clicked, this, &CDlgOutput::reject);
    connect(ui->c1050, &QPushButton::clicked, this, [] { board::OpenHelp(board::kHelpOutputControl); });

    ui->c1055->setToolTip(QStringLiteral("Calculates the propagative order range in reflection"));
    ui->c1093->setToolTip(QStringLiteral("Output of the complete diffraction matrix for TE reflection"));
    ui->c1094->setToolTip(QStringLiteral("Output of the complete diffraction matrix for TM reflection"));
    ui->c1095->setToolTip(QStringLiteral("Output of the complete diffraction matrix for TE transmission"));
    ui->c1096->setToolTip(QStringLiteral("Output of the complete diffraction matrix for TM transmission"));
    ui->c1075->setToolTip(QStringLiteral("Computation results are shown on the screen"));
    ui->c1077->setToolTip(QStringLiteral(
        "Computation results are stored in separate files for each order and polarization"));
    ui->c1076->setToolTip(QStringLiteral("All computation results are stored in one big file"));
    ui->c1100->setToolTip(m_board.projectMode
                              ? QStringLiteral("Save the retrieved stack file of the active project")
                              : QStringLiteral("Output of an Talven Project File TPR"));

    ShowValues();
    UpdateControls();
    if (m_board.projectMode) {
        m_state.m_iSplit = COutputControl::splitAllInOne;
        ShowValues();
    }
}

CDlgOutput::~CDlgOutput() = default;

QWidget* CDlgOutput::Control(int id) const
{
    const char* name = ControlNameOf(id);
    return name ? findChild<QWidget*>(QLatin1String(name)) : nullptr;
}

QAbstractButton* CDlgOutput::Button(int id) const
{
    return qobject_cast<QAbstractButton*>(Control(id));
}

void CDlgOutput::ShowValues()
{
    platform::ShowFields(this, kFields, m_state);
}

bool CDlgOutput::TakeValues(bool checkOrders)
{
    // Without the check an order that is no integer keeps its value and the rest is taken.
    if (!checkOrders) {
        platform::TakeFields(this, kFields, m_state, platform::TakeMode::TakeAll);
        return true;
    }
    if (const auto refused = platform::TakeFields(this, kFields, m_state)) {
        platform::RefuseField(this, *refused, windowTitle());
        return false;
    }
    return true;
}

void CDlgOutput::UpdateControls()
{
    m_state.ApplyRules(m_board);
    ShowValues();
    const OutputControlView view = m_state.View(m_board);
    for (const auto& [id, on] : view.enabled)
        if (QWidget* w = Control(id))
            w->setEnabled(on);
    for (const auto& [id, text] : view.captions)
        if (QAbstractButton* b = Button(id))
            b->setText(text);
}

void CDlgOutput::OnStateControl()
{
    TakeValues(false);
    UpdateControls();
}

void CDlgOutput::OnGetPropagativeOrders()
{
    TakeValues(false);
    const std::optional<float> period = ReadStackPeriod(m_board.stackFile);
    // The orders need the wavelength in µm whatever unit the board shows.
    const double lambda = m_board.nm ? m_board.wavelength * 0.001 : m_board.wavelength;
    int lo = 0;
    int hi = 0;
    if (!period) {
        model::ShowError(
            this,
            QStringLiteral("The grating period cannot be read from the active stack file:\n"),
            m_board.stackFile);
        return;
    }
    if (!PropagativeOrders(*period, m_board.theta, lambda, &lo, &hi)) {
        model::ShowError(
            this, QStringLiteral("No order range follows from the period %1 and the wavelength %2")
                      .arg(double(*period))
                      .arg(lambda));
        return;
    }
    m_state.m_nOrder[0] = lo;
    m_state.m_nOrder[1] = hi;
    ui->c1086->setText(QString::number(lo));
    ui->c1087->setText(QString::number(hi));
}

void CDlgOutput::OnPickMatrix(int index)
{
    TakeValues(false);
    const QString tag = QLatin1String(kMatrixTags[index]);
    const QString path = board::PickFile(
        board::FilePick(this, tag + QStringLiteral(" File Selection"),
                        tag + QStringLiteral(" Files (*)"), m_state.m_strMatrix[index],
                        QStringLiteral("Fname") + tag, m_board.resultsDir)
            .MayBeNew()
            .Remember()
            .Accept(board::AcceptControlFilePath));
    if (path.isEmpty())
        return;
    m_state.m_strMatrix[index] = path;
    ShowValues();
}

void CDlgOutput::OnPickProject()
{
    TakeValues(false);
    const QString filter = m_board.projectMode ? QStringLiteral("Stack Files (*.txt *.tst)")
                                               : QStringLiteral("Talven Project Files (*.tpr)");
    const QString path = board::PickFile(
        board::FilePick(this, QStringLiteral("Select Talven Project File"), filter,
                        m_state.m_strProjectFile, QStringLiteral("FnameTPR"), m_board.resultsDir)
            .MayBeNew()
            .Remember()
            .Accept(board::AcceptControlFilePath));
    if (path.isEmpty())
        return;
    m_state.m_strProjectFile = path;
    ShowValues();
}

void CDlgOutput::OnSaveAs()
{
    platform::FilePickerRequest r;
    r.owner = this;
    r.caption = QStringLiteral("Output Control File Selection");
    r.filter = QStringLiteral("Output Control File (*)");
    r.fileName = m_pathOutCtr;
    r.directory = board::FolderOf(m_pathOutCtr);
    const QString path = platform::FilePicker().saveFile(r);
    if (path.isEmpty() || !board::AcceptControlFilePath(path))
        return;
    m_pathOutCtr = path;
    if (onOutCtrPathChanged)
        onOutCtrPathChanged(path);
}

void CDlgOutput::accept()
{
    if (!TakeValues(true))
        return;
    COutputControl& s = m_state;
    // Names stand in single quotes in the file: one that would break its line is refused.
    for (int i = 0; i < 4; ++i)
        if (s.m_bMatrix[i] && !board::AcceptControlFilePath(s.m_strMatrix[i])) {
            Control(kMatrixEdits[i])->setFocus();
            return;
        }
    if (s.m_bProjectFile && !board::AcceptControlFilePath(s.m_strProjectFile)) {
        ui->c1101->setFocus();
        return;
    }
    if (s.m_bProjectFile) {
        const bool project = m_board.projectMode != 0;
        if (s.m_strProjectFile.trimmed().isEmpty()) {
            platform::WarningBox(
                this,
                project ? QStringLiteral("Please enter the name of the stack file to be written")
                        : QStringLiteral("Please enter the name of the Talven Project File"),
                QStringLiteral("Note"));
            ui->c1101->setFocus();
            return;
        }
        const QString ext = ForcedProjectExtension(project);
        if (!s.m_strProjectFile.endsWith(ext, Qt::CaseSensitive)) {
            const int answer = platform::WarningBox(
                this, QStringLiteral("Talven Project File extension is forced to ") + ext,
                QStringLiteral("Note"), platform::MB_OKCANCEL);
            if (answer == platform::IDOK) {
                s.m_strProjectFile = ForceProjectExtension(s.m_strProjectFile, project);
                ui->c1101->setText(s.m_strProjectFile);
            }
        }
    }
    if (!WriteOutputFile())
        return;  // the text file has reported the failure; the values stay for another try
    QDialog::accept();
}

bool CDlgOutput::WriteOutputFile()
{
    return m_state.Write(m_pathOutCtr);
}
