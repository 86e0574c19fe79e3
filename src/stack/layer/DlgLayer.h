#pragma once
// "TALVEN Layer Editor": one layer of a stack. Its upper part holds what every layer has
// (name, type, thickness or, for C-method profiles, the distance to the interface above, the
// skew of RCWA slices, medium 1); below it the page of the chosen type shows the type's own
// values. The dialog works on a copy of the caller's record; the caller's record changes only
// when OK is accepted with valid values.

#include <QString>
#include <memory>
#include <vector>

#include "model/LayerData.h"
#include "stack/layer/LayerTypes.h"
#include "stack/layer/StackedDialog.h"

namespace Ui {
class DlgLayer;
}

namespace stack {

class CDlgLayer : public TStackedDialog {
    Q_OBJECT
public:
    // context: method, sequence mode, periods, stack folder and board of the stack editor;
    // its layer pointer is ignored (the pages get the dialog's working copy).
    CDlgLayer(QWidget* parent, CLayerData* layer, const LayerPageContext& context);
    ~CDlgLayer() override;

    // Handlers, public so that tests drive them as the controls do.
    void OnTypeChange();
    void OnEditMedium1();
    void OnKillFocusThickness();
    void OnHelp();
    // OK: true when the dialog was accepted and the caller's record written.
    bool OnOK();

    // The type list's entries and the selected one (-1 for none).
    const std::vector<TypeEntry>& Entries() const { return m_entries; }
    int SelectedEntry() const;

    // The dialog's values (the fields of its upper part).
    struct Values {
        QString name;
        float thickness = 0.0f;
        float skew = 0.0f;
        QString materialID;
    };
    Values m_values;
    CLayerData m_layer;  // the working copy the pages load from and store into

protected:
    void showEvent(QShowEvent* event) override;
    std::unique_ptr<TStackedPage> CreatePage(int id) override;
    void OnPageChanged(int id, bool activated) override;

private:
    bool TakeValues();
    void ShowValues();
    void ShowMedium();
    void ApplyLayout(const CommonLayout& layout);
    void ApplySize(int page);
    bool CMethodTop() const;
    // Writes the thickness field into the record: distance or thickness by the entry's type.
    void StoreThickness(int layerType);
    int SelectedType() const;

    std::unique_ptr<Ui::DlgLayer> m_ui;
    CLayerData* m_pLayer;
    LayerPageContext m_context;
    std::vector<TypeEntry> m_entries;
    int m_iShownEntry = -1;  // the entry whose page and name are shown
};

}  // namespace stack
