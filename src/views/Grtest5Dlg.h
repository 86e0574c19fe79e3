#pragma once
// The result graph ("Talven Diagram"): shows the curves of the control board's result-file
// list in the outside graph control and lets the user set curve styles, axis titles and
// ranges, the legend, the font, and "LogScale" (log10 of y plotted on the linear axis, whose
// title then says "log10(...)"), and copy the graph.

#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "views/GraphControl.h"
#include "views/ResultCurves.h"

namespace Ui {
class CGrtest5Dlg;
}

class CGrtest5Dlg : public QDialog {
    Q_OBJECT
public:
    // board: the result-file list of the control board (files that cannot be read are
    // dropped from it). graph: the graph control; null creates the QCustomPlot one.
    CGrtest5Dlg(CResultFileList* board, QWidget* parent = nullptr,
                std::unique_ptr<CDGrcntl> graph = nullptr);
    ~CGrtest5Dlg() override;

    CDGrcntl& GraphControl() { return *m_graph; }
    int HeldCurves() const { return static_cast<int>(m_handles.size()); }

    // Handlers, public so the tests can drive them as the buttons and fields do.
    void OnUpdate();
    void OnDelete();
    void OnDeltaposCurve(int pos, int delta);
    void OnDeltaposXTitle(int pos, int delta);
    void OnDeltaposYTitle(int pos, int delta);
    void OnKillfocusXTitle();
    void OnKillfocusYTitle();
    void OnKillfocusSize();
    void OnLegend();
    void OnAutoScale();
    void OnLogScale();
    void OnSelchangeFont();
    void OnToClipboard();
    void OnHelp();

    // Members (the dialog's values).
    int m_nCurve = 0;             // "#": the selected curve
    std::int16_t m_nFontSize = 15;
    QString m_strXTitle, m_strYTitle, m_strLabel;
    bool m_bConnect = true, m_bLegend = true, m_bAutoScale = true, m_bLogScale = false;
    int m_nColor = 0, m_nMarker = 0, m_nFont = 0;
    int m_nPenSize = 2;           // "3": the size every curve starts with
    double m_dXmin = 0, m_dXmax = 0, m_dYmin = 0, m_dYmax = 0;

private:
    void OnInitDialog();
    // true: controls to members; false: members to controls.
    void UpdateData(bool save);
    // Takes one field; false after saying why it was refused.
    bool TakeChecked(const char* control);
    // Takes the four range fields, each a number and each maximum above its minimum; false
    // after the refusal.
    bool TakeRanges();
    // Hands the curve's points to the control (with "LogScale" their y turned into log10(y)
    // in place, the points without a logarithm left out).
    void SendPoints(std::int16_t handle, ResultCurve& curve);
    // The y title as the graph shows it: with "LogScale" "log10(" + title + ")", "log10(y)"
    // for an empty title.
    QString ShownYTitle() const;

    std::unique_ptr<Ui::CGrtest5Dlg> m_ui;
    CResultFileList* m_board;
    std::unique_ptr<CDGrcntl> m_graph;
    QStringList m_names;                  // file of each curve read
    std::vector<std::int16_t> m_handles;  // curves held, at most six
    std::vector<QString> m_heldFiles;     // the file each held curve shows
    double m_saved[4] = {-1.0, -1.0, -1.0, -1.0};  // ranges at start-up
    bool m_pushing = false;  // the dialog shows its own values: no handler runs
};
