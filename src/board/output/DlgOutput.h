#pragma once
// The output editor ("TALVEN Output Editor"): shows the output-control file, lets the user
// change every value, and writes the whole file anew on OK. Cancel writes nothing.

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "board/output/OutputControl.h"

namespace Ui {
class DlgOutput;
}
class QAbstractButton;

class CDlgOutput : public QDialog {
    Q_OBJECT
public:
    // Reads the file at once. outCtrPath is the board's output-control file.
    CDlgOutput(const OutputBoardValues& board, const QString& outCtrPath,
               QWidget* parent = nullptr);
    ~CDlgOutput() override;

    // Called with the chosen path after "Save as": from then on the board uses that file.
    std::function<void(const QString&)> onOutCtrPathChanged;

    const COutputControl& State() const { return m_state; }
    QString OutCtrPath() const { return m_pathOutCtr; }

    // Takes the controls' values into the state; with checkOrders, an order field that
    // holds no integer is refused with a message (false, focus in the field).
    bool TakeValues(bool checkOrders);
    void ShowValues();
    void UpdateControls();
    bool WriteOutputFile();

    void OnGetPropagativeOrders();
    void OnSaveAs();
    void OnPickMatrix(int index);
    void OnPickProject();

public slots:
    void accept() override;

private:
    void OnStateControl();
    // The editor's controls by object name; a name the form does not have stops a debug build.
    QAbstractButton* Button(const QString& name) const;
    QWidget* Control(const QString& name) const;

    std::unique_ptr<Ui::DlgOutput> ui;
    OutputBoardValues m_board;
    QString m_pathOutCtr;
    COutputControl m_state;
    bool m_bShowing = false;  // the values are being put into the controls
};
