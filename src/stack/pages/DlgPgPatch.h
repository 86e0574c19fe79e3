#pragma once
// The Patch_2D page (page 157): a slab of medium 1 holding axis-parallel rectangles, the
// patches, each of its own medium, within one unit cell. The page lists the patches (the
// record's areas, edited in place), inserts, replaces and deletes them without letting two
// overlap, edits a patch's medium, and previews the cell. The part of the cell no patch covers
// is cut into background rectangles only when the layer is written.

#include <memory>

#include "model/RefractionData.h"
#include "geometry/PreviewItems.h"
#include "stack/layer/StackedDialog.h"

namespace Ui {
class DlgPgPatch;
}

namespace stack {

// The four corner fields.
struct PatchBoxValues {
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
};

class CDlgPgPatch : public TStackedPage {
    Q_OBJECT
public:
    explicit CDlgPgPatch(QWidget* parent = nullptr);
    ~CDlgPgPatch() override;

    void OnInitPage() override;
    void OnSetActive() override;
    // The page edits the record's areas as it goes; the corner fields belong to no record.
    void OnKillActive() override {}
    bool ValidatePage() override { return true; }

    // Handlers, public so that tests drive them as the controls do.
    void OnInsert();
    void OnReplace();
    void OnDelete();
    void OnEditIndex();
    void OnDblClkList(int row, int column);
    void UpdatePreview();

    // The medium a new patch gets: the default medium, then that of the last replaced patch.
    const CRefractionData& PatchMedium() const { return m_patchMedium; }
    const geometry::PreviewItems& Preview() const { return m_preview; }

private:
    void Draw();
    // Takes the corner fields; false after the refusal message.
    bool TakeBoxes();
    void FillList();
    void ShowRow(int row);
    void SelectOnly(int row);
    std::vector<int> SelectedRows() const;
    void ShowCount();

    std::unique_ptr<Ui::DlgPgPatch> m_ui;
    PatchBoxValues m_values;
    CRefractionData m_patchMedium;
    geometry::PreviewItems m_preview;
};

}  // namespace stack
