#pragma once
// The page of an RF sine layer: a sinusoidal relief between medium 1 and medium 2, given by
// its lateral shift X0 and its peak-to-valley amplitude (the layer's thickness). A second
// harmonic (relative height HR, shift X1) only shapes the preview: the layer file has no
// place for it, so it starts at 0 with every new layer dialog.

#include <memory>

#include "stack/layer/StackedDialog.h"

namespace Ui {
class DlgPgRFSinus;
}

namespace stack {

class CDlgPgRFSinus : public TStackedPage {
    Q_OBJECT
public:
    explicit CDlgPgRFSinus(QWidget* parent = nullptr);
    ~CDlgPgRFSinus() override;

    void OnInitPage() override;
    void OnSetActive() override;
    void OnKillActive() override;
    bool ValidatePage() override;

    void UpdatePreview();
    void OnEditMedium2();

    struct Values {
        float x0 = 0.0f;
        float amplitude = 0.0f;
        float x1 = 0.0f;
        float hr = 0.0f;
    };
    const Values& PageValues() const { return m_values; }

private:
    std::unique_ptr<Ui::DlgPgRFSinus> m_ui;
    Values m_values;
};

}  // namespace stack
