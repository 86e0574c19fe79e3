#pragma once
// The batch dialog ("Talven Batch Processing"): the batch file to run, a picker and the
// text editor for it, and whether each job's result file gets the output header.

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class DlgBatch;
}

class CDlgBatch : public QDialog {
    Q_OBJECT
public:
    // batchFile: the board's batch file, changed when the user loads one, runs the batch
    // (the dialog's path) or cancels ("Cancel").
    explicit CDlgBatch(QString& batchFile, QWidget* parent = nullptr);
    ~CDlgBatch() override;

    QString m_pathBatchFile;
    bool m_bOutputHeader = false;

    // Takes the controls' values (TRUE) or shows the members (FALSE).
    void UpdateData(bool save);
    void OnLoad();
    void OnEdit();

public slots:
    void accept() override;
    void reject() override;

private:
    std::unique_ptr<Ui::DlgBatch> ui;
    QString& m_boardBatchFile;
};
