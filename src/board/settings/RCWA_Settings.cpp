/*
 * The general-settings dialog: it edits a GeneralSettings copy of the board's parameters and
 * writes it to the board only at OK. Values are read from the board at construction and shown
 * through kFields. They are taken back before each button's action so the action sees what is
 * typed. Toggling the parallel loop applies at once: the thread count becomes the core count or 1,
 * and the thread and delay fields are enabled to match. m_pushing marks the dialog's own showing
 * of values, so checkbox signals raised by ShowValues do not feed back into TakeValues or OnApply.
 */
#include "board/settings/RCWA_Settings.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <limits>

#include "board/settings/PickerFolders.h"
#include "board/settings/RCWA_ColTab.h"
#include "model/MessageBox.h"
#include "platform/FieldExchange.h"
#include "platform/ProgramRunner.h"
#include "platform/Programs.h"
#include "ui_RCWA_Settings.h"

namespace {

// The fields of the dialog, in the order in which they are taken.
using S = board::GeneralSettings;
using platform::CheckField;
using platform::IntField;
using platform::NumberField;
using platform::TextField;
// INT_MAX as a double, used as the upper bound of the integer ranges.
constexpr double kMostInt = 2147483647.0;
constexpr double kMostFloat = std::numeric_limits<float>::max();
// TakeFields reports the first refused field in this order, so the order decides which refusal the
// user sees.
const platform::Field<S> kFields[] = {
    IntField("coreCountLabel", &S::nCores).ShowOnly(),
    // A parallel loop needs at least one process, and a start cannot wait a negative time.
    IntField("threadCountEdit", &S::nThreads).Range(1, kMostInt).Refusal("Please enter a positive integer."),
    IntField("delayMsEdit", &S::nDelayMs).Range(0, kMostInt).Refusal("Please enter an integer of 0 or more."),
    CheckField("parallelLoopCheck", &S::bParallelLoop),
    CheckField("silentCheck", &S::bSilent),
    TextField("colorTableFileEdit", &S::pathColorTab),
    // The media are drawn this far below and above the stack; a negative height turns the
    // cross-section inside out.
    NumberField("substrateHeightEdit", &S::flSubstrateHeight)
        .Range(0, kMostFloat)
        .Refusal("Please enter a number of 0 or more."),
    NumberField("superstrateHeightEdit", &S::flSuperstratHeight)
        .Range(0, kMostFloat)
        .Refusal("Please enter a number of 0 or more."),
    CheckField("showRecessedStackCheck", &S::bShowRecessedStack),
    CheckField("showOrdersCheck", &S::bShowOrders),
    CheckField("useNewFileAfterEditCheck", &S::bUseNewFile),
    CheckField("parseWhenSelectedCheck", &S::bParseWhenSelected),
    TextField("pythonScriptEdit", &S::pathPython),
    TextField("editorEdit", &S::strEditor),
};

}  // namespace

CRCWA_Settings::CRCWA_Settings(CBoardParams& board, const QString& resultsDir, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::RCWA_Settings>()), m_board(board),
      m_resultsDir(resultsDir),
      m_values(board::SettingsFromBoard(board, board::ProcessorCount()))
{
    ui->setupUi(this);
    // Every change of state counts, however it is made (mouse, keyboard, assistive
    // technology); the dialog's own showing of its values is none.
    connect(ui->parallelLoopCheck, &QCheckBox::toggled, this, [this] {
        // Without this guard, OnApply's own ShowValues would toggle the box again and re-enter
        // OnApply.
        if (!m_pushing)
            OnApply();
    });
    connect(ui->showOrdersCheck, &QCheckBox::toggled, this, [this] {
        if (!m_pushing)
            TakeValues();
    });
    // editingFinished fires on Enter or when focus leaves. Every field is taken then, so a refusal
    // in another field can be reported at that moment.
    connect(ui->editorEdit, &QLineEdit::editingFinished, this, [this] { TakeValues(); });
    connect(ui->loadColorTableFileButton, &QPushButton::clicked, this, &CRCWA_Settings::OnLoadColorTab);
    connect(ui->loadPythonScriptButton, &QPushButton::clicked, this, &CRCWA_Settings::OnLoadPython);
    connect(ui->editColorTableFileNotepadButton, &QPushButton::clicked, this, &CRCWA_Settings::OnNotepadColorTab);
    connect(ui->editPythonScriptNotepadButton, &QPushButton::clicked, this, &CRCWA_Settings::OnNotepadPython);
    connect(ui->editColorTableButton, &QPushButton::clicked, this, &CRCWA_Settings::OnEditColorTab);
    connect(ui->editPythonScriptEditorButton, &QPushButton::clicked, this, &CRCWA_Settings::OnEditPython);
    connect(ui->okButton, &QPushButton::clicked, this, &CRCWA_Settings::accept);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CRCWA_Settings::reject);

    ui->parallelLoopCheck->setToolTip(QStringLiteral("Run the loop on all processors at once"));
    ui->silentCheck->setToolTip(QStringLiteral("Run the solvers without showing their output"));
    ui->editorEdit->setToolTip(QStringLiteral("The editor program the Python script is edited with"));

    // The thread fields are enabled before the values are shown, so their state matches
    // bParallelLoop from the start.
    EnableThreadFields();
    ShowValues();
}

CRCWA_Settings::~CRCWA_Settings() = default;

void CRCWA_Settings::EnableThreadFields()
{
    ui->threadCountEdit->setEnabled(m_values.bParallelLoop);
    ui->delayMsEdit->setEnabled(m_values.bParallelLoop);
}

void CRCWA_Settings::ShowValues()
{
    // The rollback restores the previous m_pushing value when the function returns, so nested
    // calls keep the outer flag set.
    const QScopedValueRollback<bool> pushing(m_pushing, true);
    platform::ShowFields(this, kFields, m_values);
}

bool CRCWA_Settings::TakeValues()
{
    // Every field that converts is taken; the first one refused is named.
    const auto refused = platform::TakeFields(this, kFields, m_values, platform::TakeMode::TakeAll);
    if (!refused)
        return true;
    platform::RefuseField(this, *refused, windowTitle());
    return false;
}

void CRCWA_Settings::OnApply()
{
    // A refusal does not stop the apply. ApplyParallelLoop then overwrites nThreads in any case,
    // and ShowValues shows the result under the m_pushing guard.
    TakeValues();
    board::ApplyParallelLoop(m_values);
    EnableThreadFields();
    ShowValues();
}

void CRCWA_Settings::OnLoadColorTab()
{
    TakeValues();
    const QString path = board::PickFile(
        board::FilePick(this, QStringLiteral("Color Table File Selection"),
                        QStringLiteral("Color Table Files (*)"), m_values.pathColorTab,
                        QStringLiteral("FnameColor"), m_resultsDir)
            .MayBeNew());
    // A cancelled or refused pick keeps the previous path. Without Remember(), the chosen folder
    // is not stored, so the next pick starts from the stored folder or m_resultsDir again.
    if (path.isEmpty())
        return;
    m_values.pathColorTab = path;
    ShowValues();
}

void CRCWA_Settings::OnLoadPython()
{
    TakeValues();
    const QString path = board::PickFile(
        board::FilePick(this, QStringLiteral("Python Script File Selection"),
                        QStringLiteral("Python Files (*.py *)"), m_values.pathPython,
                        QStringLiteral("FnamePy"), m_resultsDir)
            .MayBeNew());
    if (path.isEmpty())
        return;
    m_values.pathPython = path;
    ShowValues();
}

template <class F>
void CRCWA_Settings::WhileWaiting(F work)
{
    // The dialog stays disabled while work runs, so no other button can start while a blocking
    // program is open.
    setEnabled(false);
    work();
    setEnabled(true);
}

void CRCWA_Settings::OnNotepadColorTab()
{
    TakeValues();
    // Only the Python script's editor call below is wrapped in WhileWaiting.
    platform::OpenInTextEditor(m_values.pathColorTab, false);
}

void CRCWA_Settings::OnNotepadPython()
{
    TakeValues();
    WhileWaiting([this] { platform::OpenInTextEditor(m_values.pathPython, true); });
}

void CRCWA_Settings::OnEditPython()
{
    TakeValues();
    platform::ProgramStart start;
    // An empty result means the named editor was not found, and then nothing is run.
    start.program = platform::FindProgramOnPath(m_values.strEditor);
    start.arguments = {platform::FileArgument(m_values.pathPython)};
    start.workingFolder = QDir::currentPath();
    start.endsWithBoard = false;
    platform::ProgramResult result;
    if (!start.program.isEmpty())
        WhileWaiting([&] { result = platform::RunProgramAndWait(start); });
    // The error is shown only when the editor was not found or did not start. Any other outcome of
    // the run ends silently.
    if (start.program.isEmpty() || result.outcome == platform::ProgramOutcome::FailedToStart)
        model::ShowError(this,
                         QStringLiteral("The editor cannot be started:\n") + m_values.strEditor +
                             QStringLiteral("\n\nName an editor program found on the PATH "
                                            "(gedit, kate, scite...) in the editor field."));
}

void CRCWA_Settings::OnEditColorTab()
{
    TakeValues();
    // The table the editor works on is the one in the field now, as the board will use it.
    CRCWA_ColTab dlg(m_values.pathColorTab);
    dlg.exec();
}

void CRCWA_Settings::accept()
{
    // The result of TakeValues is not checked: after a refusal message, the values taken so far
    // are still copied and the dialog closes.
    TakeValues();
    board::CopySettingsToBoard(m_values, m_board);
    QDialog::accept();
    // pathOutCtrFile has no field, so it is the board's value from construction. The switch
    // happens after the dialog has closed, and its result is ignored.
    if (m_values.bParallelLoop)
        board::SwitchOutputToOneFile(m_values.pathOutCtrFile);
}
