#pragma once
// The refractive-index editor: one medium as a direct complex index, an n&k file (plotted) or
// a dispersion formula with named coefficient sets kept in the formula's data-set file. The
// editor works on its own copy of the values and writes them into the record only when OK is
// accepted; Save and Delete of a data set change the data-set file whatever the dialog's
// result.

#include <QDialog>
#include <QString>
#include <memory>

#include "platform/WinColor.h"
#include "stack/refrindex/RefrIndexValues.h"

class CDgmCtrl;
class CRefractionData;

namespace Ui {
class DlgRefrIndex;
}

namespace stack {
class CDataSetFile;
}

class CDlgRefrIndex : public QDialog {
    Q_OBJECT
public:
    // title: the window title ("Index Editor" when empty).
    CDlgRefrIndex(CRefractionData* data, QWidget* parent, const QString& title,
                  const stack::RefrIndexSetup& setup);
    ~CDlgRefrIndex() override;

    const stack::RefrIndexValues& Values() const { return m_values; }
    platform::COLORREF ShownColor() const { return m_color; }
    CDgmCtrl* Chart() const;

    // Takes the controls into the values. A number that does not read is refused with a
    // message (when report is set) and keeps the value it had; false then.
    bool TakeValues(bool report);
    void ShowValues();
    void ShowControlsByType();

    void OnTypeChange();
    void OnPickNkFile();
    void OnNkFileEdited();
    void OnNotepad();
    void OnShowColorTable();
    void OnHelp();
    void OnSelectDataSet(int index);
    void OnSaveDataSet();
    void OnDeleteDataSet();
    void OnChangeMaterialID();
    void OnColorButton();
    // Plots n and k of the n&k file; with automaticRange the x range becomes the range of the
    // file's wavelengths, otherwise the range and "n/1-n" of the controls apply. A file that
    // cannot be plotted keeps the plot as it was.
    void PlotNk(bool automaticRange);

public slots:
    void accept() override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FillDataSetList();
    void SetColor(platform::COLORREF color);
    void LookUpColor();
    bool CheckIndexFile();
    // False after the refusal, naming the field, of an n&k file name no stack file can hold.
    bool AcceptNkFileName(const QString& path);
    // Reads the n&k file's header; true when it names a material, which is then taken.
    bool TakeMaterialFromNkFile(const QString& path);
    void OpenInEditor(const QString& path);

    std::unique_ptr<Ui::DlgRefrIndex> ui;
    CRefractionData* m_pData;
    stack::RefrIndexSetup m_setup;
    stack::RefrIndexValues m_values;
    std::unique_ptr<stack::CDataSetFile> m_pDataSetFile;
    stack::NkCurves m_curves;
    platform::COLORREF m_color = 0;
    bool m_bShowing = false;     // the controls are being filled: their changes are not edits
};
