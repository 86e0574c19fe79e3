#pragma once
// The "Near Field" dialog opened from the board's "NearField" button. It picks a
// diffraction-matrix file (by default the first one the output-control file names) and reads
// the column of order 0 from it. Its choices for a field picture (quantity, component, plane,
// height) are only kept; the chart stays empty and the values read are not shown.

#include <QDialog>
#include <QString>
#include <memory>

#include "board/window/BoardContext.h"
#include "views/MatrixFile.h"

class CDgmCtrl;

namespace Ui {
class DlgShowFeld;
}

class CDlgShowFeld : public QDialog {
    Q_OBJECT
public:
    // The output-control file and the installation folder are the context's.
    explicit CDlgShowFeld(const board::BoardContext& context, QWidget* parent = nullptr);
    ~CDlgShowFeld() override;

    // Reads the file named by m_strMatrixFile; the values are returned, not kept.
    MatrixColumn ReadMatrixFile();

    // Handlers, public so that tests drive them as the buttons do.
    void OnBrowseNearField();
    void OnBrowseProject();
    void OnRefresh();
    void OnChoice();

    // true: controls to members (false and a message when the height is no number);
    // false: members to controls.
    bool UpdateData(bool save);

    CDgmCtrl* Chart() const;
    // What the dialog read when it opened (nothing when the output-control file names no
    // matrix file).
    const MatrixColumn& InitialRead() const { return m_initialRead; }

    board::BoardContext m_context;
    int m_nQuantity = 0;      // 0 Intensity, 1 Real, 2 Imag, 3 Phase
    int m_nPlane = 0;         // 0 zx plane, 1 zy plane
    int m_nComponent = 0;     // 0 Ex, 1 Ey, 2 Ez
    float m_flHeight = 1.0f;  // in pitches
    QString m_strMatrixFile;
    QString m_strProjectFile;

private:
    void OnInitDialog();
    QString PickFile(const QString& caption, const QString& filter, const QString& current);

    std::unique_ptr<Ui::DlgShowFeld> m_ui;
    MatrixColumn m_initialRead;
    bool m_bExchanging = false;  // values moving between the members and the controls
};

// The first matrix file that lines 10 to 13 of the output-control file name; empty when all
// four are "0" (or cannot be read).
QString FirstNamedMatrixFile(const QString& outputControlFile);

// Shows the near-field dialog modally over the board's window; returns the dialog's result.
int OpenNearField(const board::BoardContext& context);
