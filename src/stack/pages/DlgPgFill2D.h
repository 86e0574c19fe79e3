#pragma once
// The Fill_2D page (page 162): a layer whose unit cell is a square raster of materials read
// from a raster-fill file (".f2d"). The page names the file, which the solver reads, lets the
// user pick it or open it in the text editor, and draws its raster.

#include <memory>

#include "geometry/PreviewItems.h"
#include "stack/layer/StackedDialog.h"

namespace Ui {
class DlgPgFill2D;
}

namespace stack {

class CDlgPgFill2D : public TStackedPage {
    Q_OBJECT
public:
    explicit CDlgPgFill2D(QWidget* parent = nullptr);
    ~CDlgPgFill2D() override;

    void OnSetActive() override;
    void OnKillActive() override;

    // Handlers, public so that tests drive them as the controls do.
    void OnBrowse();
    void OnNotepad();
    // Reads the file and draws it; a file that stops early is drawn as far as it reads and
    // what is wrong is shown.
    void UpdatePreview();

    const geometry::PreviewItems& Preview() const { return m_preview; }

private:
    void Draw();
    std::unique_ptr<Ui::DlgPgFill2D> m_ui;
    geometry::PreviewItems m_preview;
};

}  // namespace stack
