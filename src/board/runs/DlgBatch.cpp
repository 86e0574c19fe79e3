/*
 * Keeps a copy of the board's batch-file path and writes the outcome back through the reference it
 * holds: a picked file at once, the shown path on Run, the word "Cancel" on Cancel. UpdateData
 * moves the path and header switch between the controls and the members, so every button that acts
 * first takes the controls.
 */
#include "board/runs/DlgBatch.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "board/settings/PickerFolders.h"
#include "board/window/RCWAApp.h"
#include "platform/Programs.h"
#include "ui_DlgBatch.h"

CDlgBatch::CDlgBatch(QString& batchFile, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::DlgBatch>()), m_boardBatchFile(batchFile)
{
    ui->setupUi(this);
    m_pathBatchFile = m_boardBatchFile;
    // Shows the board's path with the header box unchecked, the member's starting value.
    UpdateData(false);
    connect(ui->loadBatchFileButton, &QPushButton::clicked, this, &CDlgBatch::OnLoad);
    connect(ui->editBatchFileButton, &QPushButton::clicked, this, &CDlgBatch::OnEdit);
    connect(ui->outputHeaderCheck, &QCheckBox::toggled, this, [this] { UpdateData(true); });
    connect(ui->runBatchButton, &QPushButton::clicked, this, &CDlgBatch::accept);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CDlgBatch::reject);
}

CDlgBatch::~CDlgBatch() = default;

void CDlgBatch::UpdateData(bool save)
{
    if (save) {
        m_pathBatchFile = ui->batchFileEdit->text();
        m_bOutputHeader = ui->outputHeaderCheck->isChecked();
    } else {
        ui->batchFileEdit->setText(m_pathBatchFile);
        ui->outputHeaderCheck->setChecked(m_bOutputHeader);
    }
}

void CDlgBatch::OnLoad()
{
    // The batch file is picked to be read; the folder is not remembered.
    const QString chosen = board::PickFile(
        board::FilePick(this, QStringLiteral("Batch-File Selection"),
                        QStringLiteral("Batch File (*.txt *.tbf)"), QString(),
                        QStringLiteral("Results"), theApp.m_pathStackDir)
            .MayBeNew());
    // An empty result means no file was picked; both paths stay as they were.
    if (chosen.isEmpty())
        return;
    m_pathBatchFile = chosen;
    // The board takes the pick at once, but a later Cancel still replaces it with "Cancel".
    m_boardBatchFile = chosen;
    ui->batchFileEdit->setText(chosen);
}

void CDlgBatch::OnEdit()
{
    // Takes the typed path first, so the editor opens what the field shows now.
    UpdateData(true);
    platform::OpenInTextEditor(m_pathBatchFile, false);
}

void CDlgBatch::accept()
{
    UpdateData(true);
    m_boardBatchFile = m_pathBatchFile;
    QDialog::accept();
}

void CDlgBatch::reject()
{
    // Replaces whatever path was loaded, which is how the board learns of the cancel.
    m_boardBatchFile = QStringLiteral("Cancel");
    QDialog::reject();
}
