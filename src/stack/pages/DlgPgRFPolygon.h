#pragma once
// The page of an RF polygon layer: a periodic relief between medium 1 and medium 2 given by
// a polygon over one period (x a fraction of the period, z of the corrugation), edited point
// by point, loaded from an AFM profile file or built as Blaze or Trap from angles, shifted by
// X0. In C-method stacks the page carries the corrugation itself and a "Parallel to Previous"
// box that hides the profile controls (the parallel layer type has a page of its own).

#include <memory>

#include "stack/pages/PolygonPage.h"

namespace Ui {
class DlgPgRFPolygon;
}

namespace stack {

class CDlgPgRFPolygon : public CPolygonPage {
    Q_OBJECT
public:
    explicit CDlgPgRFPolygon(QWidget* parent = nullptr);
    ~CDlgPgRFPolygon() override;

    void OnInitPage() override;
    void OnSetActive() override;
    void OnKillActive() override;

    void OnEditMedium2();
    void OnChangeX0();
    void OnParallel();

    struct Values : PolygonValues {
        float corrugation = 0.0f;  // µm
    };
    const Values& PageValues() const { return m_values; }

protected:
    bool TakeValues() override;
    void ShowValues() override;
    double Corrugation() const override;
    void SetCorrugation(double microns) override;

private:
    std::unique_ptr<Ui::DlgPgRFPolygon> m_ui;
    Values m_values;
    bool m_bLoaded = false;  // shown at least once: only then has it anything to store
};

}  // namespace stack
