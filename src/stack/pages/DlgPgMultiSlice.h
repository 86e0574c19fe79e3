#pragma once
// The page of a "Slicing Multilayer" layer: it names the multilayer file (".tmf") and the
// sequence file that receives its slices, draws the interface profiles, runs the profile
// slicer and draws the sliced stack. The layer block carries both file names; the solver
// reads the sequence file.

#include <QString>
#include <memory>

#include "board/settings/PickerFolders.h"
#include "stack/layer/StackedDialog.h"
#include "stack/slicing/SliceDrawing.h"

namespace Ui {
class DlgPgMultiSlice;
}

namespace stack {

class CDlgPgMultiSlice : public TStackedPage {
    Q_OBJECT
public:
    explicit CDlgPgMultiSlice(QWidget* parent = nullptr);
    ~CDlgPgMultiSlice() override;

    void OnInitPage() override;
    void OnSetActive() override;
    void OnKillActive() override;

    // Handlers, public so that tests drive them as the controls do.
    void OnBrowseMultilayerFile();
    void OnBrowseSequenceFile();
    void OnNotepadMultilayer();
    void OnNotepadSequence();
    void OnCriterionKillFocus();
    // True when the sequence file was written.
    bool OnRunSlicing();
    void OnShowSlicing();

    // What the page holds besides the record: the file names, and the slicing criterion and
    // NMax, which are not stored in the layer.
    struct Values {
        QString multilayerFile;
        QString sequenceFile;
        float criterion = 0.01f;
        int nMax = 100;
    };
    const Values& PageValues() const { return m_values; }
    bool SlicingShown() const { return m_bShown; }

private:
    void LoadMultilayerFile();
    void ShowSlicing();
    QString StackFolder() const;
    board::FilePick Pick(const QString& caption, const QString& filter, const QString& current);

    std::unique_ptr<Ui::DlgPgMultiSlice> m_ui;
    Values m_values;
    float m_flPeriod = 1.0f;
    bool m_bShown = false;
    // The chart's data, kept for as long as the chart shows it.
    ProfileCurves m_curves;
    SliceRectangles m_slices;
};

}  // namespace stack
