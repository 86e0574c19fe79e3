#pragma once
// The page of an RCWA discrete layer ("RCWA Slice Hard"): a slab cut along x into areas side
// by side, each of its own medium. Each area is one element of the record's areas, its x its
// right boundary as a fraction of the period. The page lists the areas, inserts, moves and
// deletes boundaries, edits an area's medium and previews the cross-section. With "abs" the
// list and the typed x are in µm; the record's boundaries always stay fractions.

#include <memory>
#include <vector>

#include "stack/layer/StackedDialog.h"

namespace Ui {
class DlgPgRCWADis;
}

namespace stack {

class CDlgPgRCWADis : public TStackedPage {
    Q_OBJECT
public:
    explicit CDlgPgRCWADis(QWidget* parent = nullptr);
    ~CDlgPgRCWADis() override;

    void OnInitPage() override;
    void OnSetActive() override;
    void OnKillActive() override {}  // the page edits the record's areas directly
    bool ValidatePage() override { return true; }

    // Handlers, public so that tests drive them as the controls do.
    void OnInsert();
    void OnReplace();
    void OnDelete();
    void OnEditIndex();
    void OnAbsolute();
    void OnDblClkList(int row, int column);
    void UpdatePreview();

    std::vector<int> SelectedRows() const;
    void SelectRows(const std::vector<int>& rows);
    double Scale() const;  // the period with "abs", else 1

    struct Values {
        float x = 0.0f;  // in the unit shown
    };

private:
    // The typed x as a fraction of the period; false after the refusal message.
    bool TakeX(float* relative);
    void FillList();

    std::unique_ptr<Ui::DlgPgRCWADis> m_ui;
    Values m_values;
};

}  // namespace stack
