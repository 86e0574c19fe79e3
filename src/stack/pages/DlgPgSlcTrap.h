#pragma once
// The page of a slicing polygon layer ("Slicing Trap"): the polygon editing of the RF polygon
// page on a relief between medium 1 and medium 2, sliced by the slicing program into the
// layer's slicing file. The corrugation is the layer dialog's thickness, read at each use.

#include <memory>

#include "stack/pages/PolygonPage.h"

namespace Ui {
class DlgPgSlcTrap;
}

namespace stack {

class CSlicingPanel;

class CDlgPgSlcTrap : public CPolygonPage {
    Q_OBJECT
public:
    explicit CDlgPgSlcTrap(QWidget* parent = nullptr);
    ~CDlgPgSlcTrap() override;

    void OnInitPage() override;
    void OnSetActive() override;
    void OnKillActive() override;
    bool ValidatePage() override;
    int RunSlicing() override;

    void UpdatePreview() override;
    void OnChangeValue();
    void OnEditMedium2();
    CSlicingPanel& Slicing() { return *m_panel; }

    struct Values : PolygonValues {
        float step1 = 0.02f;  // "DeltaZ"
        float step2 = 0.02f;  // "DeltaX"
        QString file;
    };
    const Values& PageValues() const { return m_values; }

protected:
    bool TakeValues() override;
    void ShowValues() override;
    double Corrugation() const override;
    void SetCorrugation(double microns) override;
    void UpdateShapeCheck() override;
    void OnPointsChanged() override;

private:
    std::unique_ptr<Ui::DlgPgSlcTrap> m_ui;
    Values m_values;
    CSlicingPanel* m_panel = nullptr;
    bool m_bLoaded = false;
};

}  // namespace stack
