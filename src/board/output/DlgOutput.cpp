#include "board/output/DlgOutput.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "board/files/ActiveFile.h"
#include "board/window/Help.h"
#include "board/settings/PickerFolders.h"
#include "platform/FilePicker.h"
#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"
#include "ui_DlgOutput.h"

namespace {

constexpr int kMatrixChecks[4] = {1093, 1094, 1095, 1096};
constexpr int kMatrixEdits[4] = {1089, 1090, 1091, 1092};
constexpr int kMatrixPickers[4] = {1049, 1051, 1052, 1053};
constexpr int kOrderEdits[4] = {1086, 1087, 1186, 1187};
// Radios of the "Output Value" group, in the order of the values 0 to 7.
constexpr int kValueRadios[8] = {1081, 1082, 1083, 1099, 1084, 1088, 1223, 1275};
constexpr int kSplitRadios[3] = {1075, 1076, 1077};
constexpr int kStyleRadios[3] = {1213, 1214, 1221};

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
    return findChild<QWidget*>(QStringLiteral("c%1").arg(id));
}

QAbstractButton* CDlgOutput::Button(int id) const
{
    return findChild<QAbstractButton*>(QStringLiteral("c%1").arg(id));
}

void CDlgOutput::ShowValues()
{
    const COutputControl& s = m_state;
    for (int i = 0; i < 3; ++i)
        Button(kSplitRadios[i])->setChecked(s.m_iSplit == i);
    ui->c1097->setChecked(s.m_iAppend == 0);
    ui->c1098->setChecked(s.m_iAppend == 1);
    ui->c1079->setChecked(s.m_bReflection);
    ui->c1078->setChecked(s.m_bTransmission);
    for (int i = 0; i < 3; ++i)
        Button(kStyleRadios[i])->setChecked(s.m_iStyle == i);
    ui->c1215->setChecked(s.m_iDigits == COutputControl::digits4);
    ui->c1216->setChecked(s.m_iDigits == COutputControl::digits8);
    ui->c1085->setChecked(s.m_bPercent);
    for (int i = 0; i < 8; ++i)
        Button(kValueRadios[i])->setChecked(s.m_iEff == i);
    for (int i = 0; i < 4; ++i) {
        static_cast<QLineEdit*>(Control(kOrderEdits[i]))->setText(QString::number(s.m_nOrder[i]));
        Button(kMatrixChecks[i])->setChecked(s.m_bMatrix[i]);
        static_cast<QLineEdit*>(Control(kMatrixEdits[i]))->setText(s.m_strMatrix[i]);
    }
    ui->c1100->setChecked(s.m_bProjectFile);
    ui->c1101->setText(s.m_strProjectFile);
    ui->c1080->setChecked(s.m_bShowInfo);
}

bool CDlgOutput::TakeValues(bool checkOrders)
{
    COutputControl& s = m_state;
    for (int i = 0; i < 3; ++i)
        if (Button(kSplitRadios[i])->isChecked())
            s.m_iSplit = i;
    s.m_iAppend = ui->c1098->isChecked() ? 1 : 0;
    s.m_bReflection = ui->c1079->isChecked();
    s.m_bTransmission = ui->c1078->isChecked();
    for (int i = 0; i < 3; ++i)
        if (Button(kStyleRadios[i])->isChecked())
            s.m_iStyle = i;
    s.m_iDigits = ui->c1216->isChecked() ? COutputControl::digits8 : COutputControl::digits4;
    s.m_bPercent = ui->c1085->isChecked();
    for (int i = 0; i < 8; ++i)
        if (Button(kValueRadios[i])->isChecked())
            s.m_iEff = i;
    for (int i = 0; i < 4; ++i) {
        auto* edit = static_cast<QLineEdit*>(Control(kOrderEdits[i]));
        bool ok = false;
        const int value = edit->text().trimmed().toInt(&ok);
        if (ok) {
            s.m_nOrder[i] = value;
        } else if (checkOrders) {
            platform::WarningBox(this, QStringLiteral("Please enter an integer."), windowTitle());
            edit->setFocus();
            edit->selectAll();
            return false;
        }
        s.m_bMatrix[i] = Button(kMatrixChecks[i])->isChecked();
        s.m_strMatrix[i] = static_cast<QLineEdit*>(Control(kMatrixEdits[i]))->text();
    }
    s.m_bProjectFile = ui->c1100->isChecked();
    s.m_strProjectFile = ui->c1101->text();
    s.m_bShowInfo = ui->c1080->isChecked();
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
        platform::ErrorBox(
            this,
            QStringLiteral("The grating period cannot be read from the active stack file:\n") +
                m_board.stackFile,
            platform::LoadString(102));
        return;
    }
    if (!PropagativeOrders(*period, m_board.theta, lambda, &lo, &hi)) {
        platform::ErrorBox(
            this,
            QStringLiteral("No order range follows from the period %1 and the wavelength %2")
                .arg(double(*period))
                .arg(lambda),
            platform::LoadString(102));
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
    const QString key = QStringLiteral("Fname") + QLatin1String(kMatrixTags[index]);
    platform::FilePickerRequest r;
    r.owner = this;
    r.caption = QLatin1String(kMatrixTags[index]) + QStringLiteral(" File Selection");
    r.filter = QLatin1String(kMatrixTags[index]) + QStringLiteral(" Files (*)");
    r.fileName = m_state.m_strMatrix[index];
    r.directory = board::RememberedFolder(key, m_board.resultsDir);
    r.confirmOverwrite = false;
    const QString path = platform::FilePicker().saveFile(r);
    if (path.isEmpty() || !board::AcceptControlFilePath(path))
        return;
    m_state.m_strMatrix[index] = path;
    board::RememberFolder(key, path);
    ShowValues();
}

void CDlgOutput::OnPickProject()
{
    TakeValues(false);
    platform::FilePickerRequest r;
    r.owner = this;
    r.caption = QStringLiteral("Select Talven Project File");
    r.filter = m_board.projectMode ? QStringLiteral("Stack Files (*.txt *.tst)")
                                   : QStringLiteral("Talven Project Files (*.tpr)");
    r.fileName = m_state.m_strProjectFile;
    r.directory = board::RememberedFolder(QStringLiteral("FnameTPR"), m_board.resultsDir);
    r.confirmOverwrite = false;
    const QString path = platform::FilePicker().saveFile(r);
    if (path.isEmpty() || !board::AcceptControlFilePath(path))
        return;
    m_state.m_strProjectFile = path;
    board::RememberFolder(QStringLiteral("FnameTPR"), path);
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
