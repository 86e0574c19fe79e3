#pragma once
// General Settings: the settings that last for one run of the program. OK copies them into
// the board and, with the parallel loop applied, switches the output-control file to one
// result file; Cancel changes nothing.

#include <QDialog>
#include <QString>
#include <memory>

#include "board/settings/GeneralSettings.h"

namespace Ui {
class RCWA_Settings;
}

class CRCWA_Settings : public QDialog {
    Q_OBJECT
public:
    // resultsDir is where the file pickers start when no folder is stored for them.
    CRCWA_Settings(CBoardParams& board, const QString& resultsDir, QWidget* parent = nullptr);
    ~CRCWA_Settings() override;

    const board::GeneralSettings& Values() const { return m_values; }

    // Takes the fields into the values; a field that does not convert keeps its earlier
    // value and is named in a message (the first one only). False when one was refused.
    bool TakeValues();
    void ShowValues();

    void OnApply();
    void OnLoadColorTab();
    void OnLoadPython();
    void OnNotepadColorTab();
    void OnNotepadPython();
    void OnEditPython();
    void OnEditColorTab();

public slots:
    void accept() override;

private:
    void EnableThreadFields();
    // Runs work with the dialog disabled, so nothing answers while a program is waited for.
    template <class F>
    void WhileWaiting(F work);

    std::unique_ptr<Ui::RCWA_Settings> ui;
    CBoardParams& m_board;
    QString m_resultsDir;
    board::GeneralSettings m_values;
    bool m_pushing = false;  // the dialog shows its values: no box handler runs
};
