#pragma once
// The "Stack Cross Section" dialog that the stack editor opens with "Show": the editor's
// layers drawn over the substrate as coloured rectangles; a 2D stack cut along one lateral
// axis at a position the user chooses.

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "board/window/BoardContext.h"
#include "views/StackCrossSection.h"

class CLayerData;
class CDgmCtrl;

namespace Ui {
class DlgShowStack;
}

// What the board decides about the drawing: the method, the colour table, the recessed
// stack and the heights of substrate and superstrate.
struct CrossSectionView {
    model::Method method = model::Method::Classic1D;
    QString colorTable = QStringLiteral("ColorTab.txt");
    bool recessed = false;
    float substrateHeight = 0.1f;
    float superstratHeight = 0.1f;
};

// The board's view settings as its context holds them now.
CrossSectionView CrossSectionViewOf(const board::BoardContext& context);

class CDlgShowStack : public QDialog {
    Q_OBJECT
public:
    // The editor's layer list, read afresh at every drawing: row 0 on top.
    using LayerList = std::function<std::vector<const CLayerData*>()>;

    // cutLayer cuts the 2D layers that the pages' geometry draws (see CrossSectionStack).
    CDlgShowStack(LayerList layers, const QString& substrateId, bool twoD, float periodX,
                  float periodY, const CrossSectionView& view, QWidget* parent = nullptr,
                  LayerCutter cutLayer = {});
    ~CDlgShowStack() override;

    void DrawStack();
    void OnYX();
    void OnKillFocusCut();
    // true: controls to members (false and a message when the position is no number);
    // false: members to controls.
    bool UpdateData(bool save);

    CDgmCtrl* Chart() const;
    const CrossSectionChart& Drawn() const { return m_chart; }

    float m_flCutPosition = 0.5f;
    bool m_bYX = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetCutLabel();

    std::unique_ptr<Ui::DlgShowStack> m_ui;
    LayerList m_layers;
    QString m_strSubstrateId;
    bool m_b2D;
    float m_flPeriodX, m_flPeriodY;
    CrossSectionView m_view;
    LayerCutter m_cutLayer;
    CrossSectionChart m_chart;  // the rectangles the chart shows
    bool m_bCheckingCut = false;  // the position is being checked (its message may be up)
};
