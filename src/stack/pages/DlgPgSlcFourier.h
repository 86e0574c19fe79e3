#pragma once
// The page of a slicing Fourier layer: a periodic relief between medium 1 and medium 2 whose
// interface is given by Fourier rows (amplitude and phase of the lateral displacement and of
// the height per order). The page samples it into N points, shows three periods, and has the
// slicing program turn it into the layer's slicing file, which it can show sliced.

#include <memory>
#include <vector>

#include "model/TextFile.h"
#include "stack/layer/StackedDialog.h"

namespace Ui {
class DlgPgSlcFourier;
}

namespace stack {

class CSlicingPanel;

class CDlgPgSlcFourier : public TStackedPage {
    Q_OBJECT
public:
    explicit CDlgPgSlcFourier(QWidget* parent = nullptr);
    ~CDlgPgSlcFourier() override;

    void OnInitPage() override;
    void OnSetActive() override;
    void OnKillActive() override;
    int RunSlicing() override;

    // Handlers, public so that tests drive them as the controls do.
    void OnInsert();
    void OnReplace();
    void OnDelete();
    void OnDblClkList(int row, int column);
    void OnEditMedium2();
    void UpdateButtons();
    void GenerateProfile();
    CSlicingPanel& Slicing() { return *m_panel; }

    // The rows as the list holds them.
    std::vector<FLOAT4tag> Rows() const;
    std::vector<int> SelectedRows() const;
    void SelectRows(const std::vector<int>& rows);

    struct Values {
        float xa = 0.0f;
        float xp = 0.0f;
        float za = 0.0f;
        float zp = 0.0f;
        int points = 30;
        float x0 = 0.0f;
        float step1 = 0.02f;
        float step2 = 0.02f;
        QString file;
    };
    const Values& PageValues() const { return m_values; }

private:
    bool TakeValues();
    void AddRow(const FLOAT4tag& row);
    void SetRow(int index, const FLOAT4tag& row);

    std::unique_ptr<Ui::DlgPgSlcFourier> m_ui;
    Values m_values;
    CSlicingPanel* m_panel = nullptr;
    bool m_bLoaded = false;
};

}  // namespace stack
