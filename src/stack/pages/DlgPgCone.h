#pragma once
// The Cone_3D page (page 163): a body of medium 2 in medium 1 whose cross-section changes from
// a bottom to a top super-ellipse over the layer's thickness. The page edits both ellipses,
// the vertical power, the number of slices, the sequence file that receives the slices when
// the dialog is confirmed, the orthogonality flag, the resolution and medium 2, and previews
// one cross-section at a time: the bottom, any slice, or the top.

#include <memory>

#include "geometry/PreviewItems.h"
#include "stack/layer/StackedDialog.h"

namespace Ui {
class DlgPgCone;
}

namespace stack {

class CDlgPgCone : public TStackedPage {
    Q_OBJECT
public:
    explicit CDlgPgCone(QWidget* parent = nullptr);
    ~CDlgPgCone() override;

    void OnInitPage() override;
    void OnSetActive() override;
    void OnKillActive() override;
    bool ValidatePage() override;

    // Handlers, public so that tests drive them as the controls do.
    void UpdatePreview();
    void OnResolutionChange();
    // delta +1 moves towards the top, -1 towards the bottom.
    void OnShownSliceSpin(int delta);
    void OnSlicesSpin(int delta);
    void OnEditMedium2();
    void OnBrowseSlicingFile();

    // The slice shown: 0 the bottom, slices + 1 the top.
    int ShownSlice() const { return m_iShownSlice; }
    const geometry::PreviewItems& Preview() const { return m_preview; }

private:
    void Draw();
    int SlicesTyped() const;
    void ShowMedium();

    std::unique_ptr<Ui::DlgPgCone> m_ui;
    int m_iShownSlice = 0;
    geometry::Raster m_raster;
    geometry::PreviewItems m_preview;
    bool m_bLoading = false;
};

}  // namespace stack
