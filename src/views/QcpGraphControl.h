#pragma once
// The result graph's outside graph control, played by a QCustomPlot.

#include <QFont>
#include <map>

#include "views/GraphControl.h"

class QCustomPlot;
class QCPGraph;
class QCPItemText;

class CQcpGraphControl : public CDGrcntl {
public:
    explicit CQcpGraphControl(QWidget* parent = nullptr);
    ~CQcpGraphControl() override;

    QWidget* Widget() override;
    QCustomPlot* Plot() const { return m_plot; }

    void Initialize(std::int16_t) override {}
    std::int16_t CreateCurve() override;
    std::int16_t AddPoint(std::int16_t curve, double x, double y) override;
    void AddPoints(std::int16_t curve, const std::vector<double>& x,
                   const std::vector<double>& y) override;
    std::int16_t ClearCurve(std::int16_t curve) override;
    void DeleteCurve(std::int16_t curve) override;
    void SetCurveColor(std::int16_t curve, platform::COLORREF color) override;
    void SetCurveMarker(std::int16_t curve, std::int16_t marker) override;
    void SetCurveConnect(std::int16_t curve, std::int16_t connect) override;
    std::int16_t SetCurvePenSize(std::int16_t curve, std::int16_t size) override;
    void SetCurveMarkerSize(std::int16_t curve, std::int16_t w, std::int16_t h) override;
    std::int16_t SetCurveName(std::int16_t curve, const QString& name) override;
    std::int8_t SetCurveLabel(std::int16_t curve, const QString& label) override;
    void SetXTitle(const QString& title) override;
    void SetYTitle(const QString& title) override;
    std::int16_t SetProperty(std::int32_t code, std::int16_t value) override;
    std::int32_t SetTextProperty(std::int32_t code, const QString& text) override;
    std::int32_t ShowLegend(std::int32_t flag) override;
    std::int32_t GetRanges(double* xmin, double* xmax, double* ymin, double* ymax,
                           std::int32_t) override;
    std::int32_t SetRanges(double xmin, double xmax, double ymin, double ymax, std::int32_t) override;
    std::int16_t Redraw(std::int32_t) override;
    std::int32_t SetLabelStyle(std::int32_t, std::int32_t, const QString&) override { return 0; }
    void SetFrameStyle(std::int16_t) override {}

    // Puts the graph on the clipboard as SVG and as an image.
    void CopyToClipboard();

private:
    QCPGraph* Graph(std::int16_t curve) const;
    void ApplyFont();
    void PlaceLabel(std::int16_t curve);

    QCustomPlot* m_plot;
    std::map<std::int16_t, QCPGraph*> m_graphs;
    std::map<std::int16_t, QCPItemText*> m_labels;
    std::int16_t m_next = 1;
    bool m_autoRange = true;   // until ranges are set, every redraw fits the data
    QFont m_font;
    double m_markerSize = 7;
};
