#pragma once
// The Ellipse_2D page (page 158): a slab of medium 1 holding one super-ellipse of medium 2
// and, optionally, a second one of medium 3 (or again of medium 2). The page edits both
// ellipses, the orthogonality flag, the preview's resolution and the two media, and shows the
// unit cell rasterised at that resolution. With a second ellipse the record is written as
// the two-ellipse layer.

#include <memory>

#include "geometry/PreviewItems.h"
#include "stack/layer/StackedDialog.h"

namespace Ui {
class DlgPgEllipse;
}

namespace stack {

class CDlgPgEllipse : public TStackedPage {
    Q_OBJECT
public:
    explicit CDlgPgEllipse(QWidget* parent = nullptr);
    ~CDlgPgEllipse() override;

    void OnInitPage() override;
    void OnSetActive() override;
    void OnKillActive() override;

    // Handlers, public so that tests drive them as the controls do.
    void UpdatePreview();
    void OnResolutionChange();
    void OnSecondEllipse();
    void OnSameIndex();
    void OnEditMedium2();
    void OnEditMedium3();

    // What the preview drew last.
    const geometry::PreviewItems& Preview() const { return m_preview; }

private:
    void Draw();
    void ShowMediumControls();
    void ShowMedia();

    std::unique_ptr<Ui::DlgPgEllipse> m_ui;
    geometry::Raster m_raster;  // reused while the resolution stays
    geometry::PreviewItems m_preview;
    bool m_bLoading = false;
};

}  // namespace stack
