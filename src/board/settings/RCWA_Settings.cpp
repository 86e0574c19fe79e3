#include "board/settings/RCWA_Settings.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "board/settings/PickerFolders.h"
#include "board/settings/RCWA_ColTab.h"
#include "platform/FilePicker.h"
#include "platform/MessageBox.h"
#include "platform/ProgramRunner.h"
#include "platform/Programs.h"
#include "platform/StringTable.h"
#include "ui_RCWA_Settings.h"

namespace {

QString FormatFloat(float value)
{
    return QString::number(double(value), 'g', 6);
}

}  // namespace

CRCWA_Settings::CRCWA_Settings(CBoardParams& board, const QString& resultsDir, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::RCWA_Settings>()), m_board(board),
      m_resultsDir(resultsDir),
      m_values(board::SettingsFromBoard(board, board::ProcessorCount()))
{
    ui->setupUi(this);
    connect(ui->c1246, &QCheckBox::clicked, this, &CRCWA_Settings::OnApply);
    connect(ui->c1383, &QCheckBox::clicked, this, [this] { TakeValues(); });
    connect(ui->c1340, &QLineEdit::editingFinished, this, [this] { TakeValues(); });
    connect(ui->c1049, &QPushButton::clicked, this, &CRCWA_Settings::OnLoadColorTab);
    connect(ui->c1050, &QPushButton::clicked, this, &CRCWA_Settings::OnLoadPython);
    connect(ui->c1324, &QPushButton::clicked, this, &CRCWA_Settings::OnNotepadColorTab);
    connect(ui->c1327, &QPushButton::clicked, this, &CRCWA_Settings::OnNotepadPython);
    connect(ui->c1325, &QPushButton::clicked, this, &CRCWA_Settings::OnEditColorTab);
    connect(ui->c1328, &QPushButton::clicked, this, &CRCWA_Settings::OnEditPython);
    connect(ui->c1, &QPushButton::clicked, this, &CRCWA_Settings::accept);
    connect(ui->c2, &QPushButton::clicked, this, &CRCWA_Settings::reject);

    ui->c1246->setToolTip(QStringLiteral("Run the loop on all processors at once"));
    ui->c1389->setToolTip(QStringLiteral("Run the solvers without showing their output"));
    ui->c1340->setToolTip(QStringLiteral("The editor program the Python script is edited with"));

    EnableThreadFields();
    ShowValues();
}

CRCWA_Settings::~CRCWA_Settings() = default;

void CRCWA_Settings::EnableThreadFields()
{
    ui->c1315->setEnabled(m_values.bParallelLoop);
    ui->c1318->setEnabled(m_values.bParallelLoop);
}

void CRCWA_Settings::ShowValues()
{
    const board::GeneralSettings& v = m_values;
    ui->c1313->setText(QString::number(v.nCores));
    ui->c1315->setText(QString::number(v.nThreads));
    ui->c1318->setText(QString::number(v.nDelayMs));
    ui->c1246->setChecked(v.bParallelLoop);
    ui->c1389->setChecked(v.bSilent);
    ui->c1323->setText(v.pathColorTab);
    ui->c1338->setText(FormatFloat(v.flSubstrateHeight));
    ui->c1339->setText(FormatFloat(v.flSuperstratHeight));
    ui->c1253->setChecked(v.bShowRecessedStack);
    ui->c1383->setChecked(v.bShowOrders);
    ui->c1348->setChecked(v.bUseNewFile);
    ui->c1351->setChecked(v.bParseWhenSelected);
    ui->c1326->setText(v.pathPython);
    ui->c1340->setText(v.strEditor);
}

bool CRCWA_Settings::TakeValues()
{
    board::GeneralSettings& v = m_values;
    QLineEdit* refused = nullptr;
    QString message;
    auto refuse = [&](QLineEdit* edit, const char* text) {
        if (refused)
            return;
        refused = edit;
        message = QString::fromLatin1(text);
    };

    int number = 0;
    // A parallel loop needs at least one process, and a start cannot wait a negative time.
    if (!board::ParseWholeInt(ui->c1315->text(), &number) || number < 1)
        refuse(ui->c1315, "Please enter a positive integer.");
    else
        v.nThreads = static_cast<unsigned>(number);
    if (!board::ParseWholeInt(ui->c1318->text(), &number))
        refuse(ui->c1318, "Please enter an integer.");
    else if (number < 0)
        refuse(ui->c1318, "Please enter an integer of 0 or more.");
    else
        v.nDelayMs = number;
    v.bParallelLoop = ui->c1246->isChecked() ? TRUE : FALSE;
    v.bSilent = ui->c1389->isChecked() ? TRUE : FALSE;
    v.pathColorTab = ui->c1323->text();
    for (auto [edit, member] : {std::pair{ui->c1338, &board::GeneralSettings::flSubstrateHeight},
                                std::pair{ui->c1339, &board::GeneralSettings::flSuperstratHeight}}) {
        double d = 0.0;
        if (!board::ParseWholeDouble(edit->text(), &d) || !std::isfinite(float(d)))
            refuse(edit, "Please enter a number.");
        else
            v.*member = float(d);
    }
    v.bShowRecessedStack = ui->c1253->isChecked() ? TRUE : FALSE;
    v.bShowOrders = ui->c1383->isChecked() ? TRUE : FALSE;
    v.bUseNewFile = ui->c1348->isChecked() ? TRUE : FALSE;
    v.bParseWhenSelected = ui->c1351->isChecked() ? TRUE : FALSE;
    v.pathPython = ui->c1326->text();
    v.strEditor = ui->c1340->text();

    if (!refused)
        return true;
    platform::ShowPlatformMessageBox(this, message, windowTitle(),
                                     platform::MB_OK | platform::MB_ICONWARNING);
    refused->setFocus();
    refused->selectAll();
    return false;
}

void CRCWA_Settings::OnApply()
{
    TakeValues();
    board::ApplyParallelLoop(m_values);
    EnableThreadFields();
    ShowValues();
}

void CRCWA_Settings::OnLoadColorTab()
{
    TakeValues();
    platform::FilePickerRequest r;
    r.owner = this;
    r.caption = QStringLiteral("Color Table File Selection");
    r.filter = QStringLiteral("Color Table Files (*)");
    r.fileName = m_values.pathColorTab;
    r.directory = board::RememberedFolder(QStringLiteral("FnameColor"), m_resultsDir);
    r.confirmOverwrite = false;
    const QString path = platform::FilePicker().saveFile(r);
    if (path.isEmpty())
        return;
    m_values.pathColorTab = path;
    ShowValues();
}

void CRCWA_Settings::OnLoadPython()
{
    TakeValues();
    platform::FilePickerRequest r;
    r.owner = this;
    r.caption = QStringLiteral("Python Script File Selection");
    r.filter = QStringLiteral("Python Files (*.py *)");
    r.fileName = m_values.pathPython;
    r.directory = board::RememberedFolder(QStringLiteral("FnamePy"), m_resultsDir);
    r.confirmOverwrite = false;
    const QString path = platform::FilePicker().saveFile(r);
    if (path.isEmpty())
        return;
    m_values.pathPython = path;
    ShowValues();
}

template <class F>
void CRCWA_Settings::WhileWaiting(F work)
{
    setEnabled(false);
    work();
    setEnabled(true);
}

void CRCWA_Settings::OnNotepadColorTab()
{
    TakeValues();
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
    start.program = platform::FindProgramOnPath(m_values.strEditor);
    start.arguments = {m_values.pathPython};
    start.workingFolder = QDir::currentPath();
    platform::ProgramResult result;
    if (!start.program.isEmpty())
        WhileWaiting([&] { result = platform::RunProgramAndWait(start); });
    if (start.program.isEmpty() || result.outcome == platform::ProgramOutcome::FailedToStart)
        platform::ShowPlatformMessageBox(
            this,
            QStringLiteral("The editor cannot be started:\n") + m_values.strEditor +
                QStringLiteral("\n\nName an editor program found on the PATH (gedit, kate, "
                               "scite...) in the editor field."),
            platform::LoadString(102), platform::MB_TASKMODAL | platform::MB_ICONERROR);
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
    TakeValues();
    board::CopySettingsToBoard(m_values, m_board);
    QDialog::accept();
    if (m_values.bParallelLoop)
        board::SwitchOutputToOneFile(m_values.pathOutCtrFile);
}
