/*
 * The output editor dialog ties a COutputControl state to the form's widgets through the kFields
 * table: ShowValues puts the state into the controls, and TakeValues reads them back. The
 * constructor reads the file into m_state and connects the state controls so that each change
 * takes the values, re-runs the rules and refreshes enabled states and captions. The pickers and
 * the order button take the current values first, so nothing typed is lost, and then change single
 * members. accept checks the orders, the names and the project extension before writing every line
 * anew, and a failed write keeps the dialog open.
 */
#include "board/output/DlgOutput.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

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

// Indexed like m_strMatrix and m_bMatrix (0 RTE, 1 RTM, 2 TTE, 3 TTM), so accept can focus the
// edit whose name it refuses.
const char* const kMatrixEdits[4] = {"rMatrixTeFileEdit", "rMatrixTmFileEdit", "tMatrixTeFileEdit",
                                     "tMatrixTmFileEdit"};
// Same order as kMatrixEdits: button i opens OnPickMatrix(i).
const char* const kMatrixPickers[4] = {"chooseRMatrixTeFileButton", "chooseRMatrixTmFileButton",
                                       "chooseTMatrixTeFileButton", "chooseTMatrixTmFileButton"};

// The editor's fields in the order in which they are taken; radios of a group in the order
// of their values.
using O = COutputControl;
using platform::CheckField;
using platform::IntField;
using platform::RadioField;
using platform::TextField;
// A radio's position is the value it stands for: noOutputFileRadio is splitNone (0), allInOneRadio
// splitAllInOne (1), singleFilesRadio splitSingle (2).
const char* const kSplitRadios[] = {"noOutputFileRadio", "allInOneRadio", "singleFilesRadio"};
const char* const kAppendRadios[] = {"newFileRadio", "appendRadio"};
// Positions match the Style enum: float 0, fix 1, sci 2.
const char* const kStyleRadios[] = {"floatRadio", "fixRadio", "sciRadio"};
const char* const kDigitsRadios[] = {"digits4Radio", "digits8Radio"};
// Positions match the Eff enum, from efficiencyRadio as effEfficiency (0) to
// diffractionAnglesRadio as effAngles (7).
const char* const kValueRadios[] = {"efficiencyRadio", "efficiencyPhaseRadio", "amplitudePhaseRadio", "phaseRadio",
                                    "totalEfficiencyRadio", "tanPsiCosDeltaRadio", "complexValueRadio", "diffractionAnglesRadio"};
// A trailing number picks the element of an array member: IntField("yMinimumOrderEdit",
// &O::m_nOrder, 2) binds m_nOrder[2].
const platform::Field<O> kFields[] = {
    RadioField(kSplitRadios, &O::m_iSplit),
    RadioField(kAppendRadios, &O::m_iAppend),
    CheckField("reflectionCheck", &O::m_bReflection),
    CheckField("transmissionCheck", &O::m_bTransmission),
    RadioField(kStyleRadios, &O::m_iStyle),
    RadioField(kDigitsRadios, &O::m_iDigits),
    CheckField("efficienciesInPercentCheck", &O::m_bPercent),
    RadioField(kValueRadios, &O::m_iEff),
    IntField("xMinimumOrderEdit", &O::m_nOrder, 0),
    CheckField("rMatrixTeFileCheck", &O::m_bMatrix, 0),
    TextField("rMatrixTeFileEdit", &O::m_strMatrix, 0),
    IntField("xMaximumOrderEdit", &O::m_nOrder, 1),
    CheckField("rMatrixTmFileCheck", &O::m_bMatrix, 1),
    TextField("rMatrixTmFileEdit", &O::m_strMatrix, 1),
    IntField("yMinimumOrderEdit", &O::m_nOrder, 2),
    CheckField("tMatrixTeFileCheck", &O::m_bMatrix, 2),
    TextField("tMatrixTeFileEdit", &O::m_strMatrix, 2),
    IntField("yMaximumOrderEdit", &O::m_nOrder, 3),
    CheckField("tMatrixTmFileCheck", &O::m_bMatrix, 3),
    TextField("tMatrixTmFileEdit", &O::m_strMatrix, 3),
    CheckField("projectFileCheck", &O::m_bProjectFile),
    TextField("projectFileEdit", &O::m_strProjectFile),
    CheckField("showInfoCheck", &O::m_bShowInfo),
};

// Used in the picker's caption and filter and in its remembered key, "Fname" + tag, e.g.
// "FnameRTE".
const char* const kMatrixTags[4] = {"RTE", "RTM", "TTE", "TTM"};

}  // namespace

CDlgOutput::CDlgOutput(const OutputBoardValues& board, const QString& outCtrPath,
                       QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::DlgOutput>()), m_board(board),
      m_pathOutCtr(outCtrPath)
{
    ui->setupUi(this);
    // Read fills the state before any handler is connected, so loading the file triggers no rules.
    m_state.Read(m_pathOutCtr, m_board);

    // Handlers that re-run the rules; the others only take their value at the next take.
    for (const char* name : {"noOutputFileRadio", "allInOneRadio", "singleFilesRadio",
                             "transmissionCheck", "reflectionCheck", "rMatrixTeFileCheck",
                             "rMatrixTmFileCheck", "tMatrixTeFileCheck", "tMatrixTmFileCheck",
                             "projectFileCheck", "floatRadio", "fixRadio", "sciRadio",
                             "digits4Radio", "digits8Radio"})
    {
        // On every change of a state (a click, a key, assistive technology): a radio when it
        // is chosen, a box both ways; the editor's own showing of its values runs nothing.
        QAbstractButton* button = Button(QLatin1String(name));
        // Changing a radio group toggles two buttons, one off and one on. Only the checked radio
        // runs the rules, so they run once per change, while a check box runs them both ways.
        const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
        connect(button, &QAbstractButton::toggled, this, [this, radio](bool checked) {
            // m_bShowing is set while ShowValues writes the controls, so the dialog's own refresh
            // does not feed back into OnStateControl.
            if (!m_bShowing && (checked || !radio))
                OnStateControl();
        });
    }
    // i is captured by value, so each picker keeps its own index after the loop ends.
    for (int i = 0; i < 4; ++i)
        connect(Button(kMatrixPickers[i]), &QAbstractButton::clicked, this,
                [this, i] { OnPickMatrix(i); });
    connect(ui->chooseProjectFileButton, &QPushButton::clicked, this, &CDlgOutput::OnPickProject);
    connect(ui->getPropagatingOrdersButton, &QPushButton::clicked, this, &CDlgOutput::OnGetPropagativeOrders);
    connect(ui->saveAsButton, &QPushButton::clicked, this, &CDlgOutput::OnSaveAs);
    connect(ui->okButton, &QPushButton::clicked, this, &CDlgOutput::accept);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CDlgOutput::reject);
    connect(ui->helpButton, &QPushButton::clicked, this, [] { board::OpenHelp(board::kHelpOutputControl); });

    ui->getPropagatingOrdersButton->setToolTip(QStringLiteral("Calculates the propagative order range in reflection"));
    ui->rMatrixTeFileCheck->setToolTip(QStringLiteral("Output of the complete diffraction matrix for TE reflection"));
    ui->rMatrixTmFileCheck->setToolTip(QStringLiteral("Output of the complete diffraction matrix for TM reflection"));
    ui->tMatrixTeFileCheck->setToolTip(QStringLiteral("Output of the complete diffraction matrix for TE transmission"));
    ui->tMatrixTmFileCheck->setToolTip(QStringLiteral("Output of the complete diffraction matrix for TM transmission"));
    ui->noOutputFileRadio->setToolTip(QStringLiteral("Computation results are shown on the screen"));
    ui->singleFilesRadio->setToolTip(QStringLiteral(
        "Computation results are stored in separate files for each order and polarization"));
    ui->allInOneRadio->setToolTip(QStringLiteral("All computation results are stored in one big file"));
    ui->projectFileCheck->setToolTip(m_board.projectMode
                              ? QStringLiteral("Save the retrieved stack file of the active project")
                              : QStringLiteral("Output of an Talven Project File TPR"));

    // ShowValues shows the file's values, then UpdateControls applies the rules, shows the result
    // and sets enabled states.
    ShowValues();
    UpdateControls();
    if (m_board.projectMode) {
        // In project mode the split becomes all-in-one after the rules have run; the ShowValues
        // that follows shows it with m_bShowing set, so no handler reruns the rules.
        m_state.m_iSplit = COutputControl::splitAllInOne;
        ShowValues();
    }
}

CDlgOutput::~CDlgOutput() = default;

QWidget* CDlgOutput::Control(const QString& name) const
{
    // Every name the editor's code uses is one the form has: a typo must not pass unnoticed.
    QWidget* w = findChild<QWidget*>(name);
    // The assertion stops only debug builds; in release a missing name gives nullptr, which the
    // loops in UpdateControls skip.
    Q_ASSERT_X(w, "CDlgOutput::Control", qPrintable(name));
    return w;
}

QAbstractButton* CDlgOutput::Button(const QString& name) const
{
    // qobject_cast gives nullptr when the widget is not a button.
    return qobject_cast<QAbstractButton*>(Control(name));
}

void CDlgOutput::ShowValues()
{
    // The rollback restores the earlier flag on return, so a ShowValues nested in another keeps
    // the outer state.
    const QScopedValueRollback<bool> showing(m_bShowing, true);
    platform::ShowFields(this, kFields, m_state);
}

bool CDlgOutput::TakeValues(bool checkOrders)
{
    // Without the check an order that is no integer keeps its value and the rest is taken.
    if (!checkOrders) {
        // Every field is taken even where one would be refused, as the handlers need the state
        // whole while the user is still typing.
        platform::TakeFields(this, kFields, m_state, platform::TakeMode::TakeAll);
        return true;
    }
    if (const auto refused = platform::TakeFields(this, kFields, m_state)) {
        // The first refused field is reported under the dialog's title, and nothing is written.
        platform::RefuseField(this, *refused, windowTitle());
        return false;
    }
    return true;
}

void CDlgOutput::UpdateControls()
{
    // The rules run before the refresh, so a value that falls back to Efficiency is shown before
    // the enabled states are set from it.
    m_state.ApplyRules(m_board);
    ShowValues();
    const OutputControlView view = m_state.View(m_board);
    for (const auto& [name, on] : view.enabled)
        if (QWidget* w = Control(name))
            w->setEnabled(on);
    for (const auto& [name, text] : view.captions)
        if (QAbstractButton* b = Button(name))
            b->setText(text);
}

void CDlgOutput::OnStateControl()
{
    // Without the order check, a half-typed order does not block the refresh.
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
    // Only the x range is filled; the y orders keep their values.
    m_state.m_nOrder[0] = lo;
    m_state.m_nOrder[1] = hi;
    // The edits are set directly, and ShowValues is not called, so the state and the two fields
    // agree without a rerun of the rules.
    ui->xMinimumOrderEdit->setText(QString::number(lo));
    ui->xMaximumOrderEdit->setText(QString::number(hi));
}

void CDlgOutput::OnPickMatrix(int index)
{
    TakeValues(false);
    const QString tag = QLatin1String(kMatrixTags[index]);
    // The picker starts at the current matrix name, with resultsDir as its default folder, and
    // only a path that AcceptControlFilePath allows is returned.
    const QString path = board::PickFile(
        board::FilePick(this, tag + QStringLiteral(" File Selection"),
                        tag + QStringLiteral(" Files (*)"), m_state.m_strMatrix[index],
                        QStringLiteral("Fname") + tag, m_board.resultsDir)
            .MayBeNew()
            .Remember()
            .Accept(board::AcceptControlFilePath));
    // An empty path means no choice was made, and the state stays as it was.
    if (path.isEmpty())
        return;
    m_state.m_strMatrix[index] = path;
    ShowValues();
}

void CDlgOutput::OnPickProject()
{
    TakeValues(false);
    // In project mode the field names the stack file to write, so the filter offers stack files in
    // place of project files.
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
    // The editor's values are not written here; the new path only receives them at the next OK.
    const QString path = platform::FilePicker().saveFile(r);
    // A path that could not stand on a line of the file is dropped, and the old path stays.
    if (path.isEmpty() || !board::AcceptControlFilePath(path))
        return;
    m_pathOutCtr = path;
    // The board is told of the new path at once, even if the dialog is later cancelled.
    if (onOutCtrPathChanged)
        onOutCtrPathChanged(path);
}

void CDlgOutput::accept()
{
    // With the order check, a non-integer order keeps the dialog open with the focus in its field.
    if (!TakeValues(true))
        return;
    COutputControl& s = m_state;
    // Names stand in single quotes in the file: one that would break its line is refused.
    for (int i = 0; i < 4; ++i)
        if (s.m_bMatrix[i] && !board::AcceptControlFilePath(s.m_strMatrix[i])) {
            Control(kMatrixEdits[i])->setFocus();
            return;
        }
    // The project name is checked only while the project check box is ticked.
    if (s.m_bProjectFile && !board::AcceptControlFilePath(s.m_strProjectFile)) {
        ui->projectFileEdit->setFocus();
        return;
    }
    if (s.m_bProjectFile) {
        const bool project = m_board.projectMode != 0;
        // A name of blanks counts as empty.
        if (s.m_strProjectFile.trimmed().isEmpty()) {
            platform::WarningBox(
                this,
                project ? QStringLiteral("Please enter the name of the stack file to be written")
                        : QStringLiteral("Please enter the name of the Talven Project File"),
                QStringLiteral("Note"));
            ui->projectFileEdit->setFocus();
            return;
        }
        const QString ext = ForcedProjectExtension(project);
        // The comparison is case-sensitive, so "run.TPR" is asked about too. ForceProjectExtension
        // cuts the file name at its first point, so "run.v2" becomes "run.tpr".
        if (!s.m_strProjectFile.endsWith(ext, Qt::CaseSensitive)) {
            const int answer = platform::WarningBox(
                this, QStringLiteral("Talven Project File extension is forced to ") + ext,
                QStringLiteral("Note"), platform::MB_OKCANCEL);
            // On Cancel the name stays as typed, and the file is still written with it.
            if (answer == platform::IDOK) {
                s.m_strProjectFile = ForceProjectExtension(s.m_strProjectFile, project);
                ui->projectFileEdit->setText(s.m_strProjectFile);
            }
        }
    }
    // Written to m_pathOutCtr, which after Save as is the newly chosen file.
    if (!WriteOutputFile())
        return;  // the text file has reported the failure; the values stay for another try
    QDialog::accept();
}

bool CDlgOutput::WriteOutputFile()
{
    // Every line of the file is written anew from the state.
    return m_state.Write(m_pathOutCtr);
}
