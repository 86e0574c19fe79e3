#pragma once
// The result graph's outside graph control, played by a QCustomPlot.

#include <QFont>
#include <map>

#include "views/GraphControl.h"

#include <qcustomplot.h>

// A curve as the library draws it, with one change in how a wide pen's line is painted. The
// library's adaptive sampling does thin a dense curve, to the lowest and highest value of each
// pixel column (and the first and last), but the line it keeps is a zigzag of tall strokes,
// two or three a column, so every scanline of the plot crosses two or more strokes a pixel
// column. A 1-pixel pen draws them as hairlines at once; a wider pen's line is filled as one
// outline, and the painter's smoothing rasterizer keeps the cells of one fill in a small fixed
// pool: when they do not fit, it renders the fill again in ever smaller strips of rows, walking
// every edge of the outline in full each time (and in full even where the device clips it
// away). A dense curve of a 3-pixel pen took some hundred times as long as with a 1-pixel pen.
//
// So where the target allows, the painter's own outline of the line is filled here: the
// coverage of its pixels is worked out as the painter's rasterizer works it out, each edge
// walked once, and the shaded pixels are laid on the target as one image. Painting a solid
// colour over a transparent image and laying that over the target goes through the same
// arithmetic as painting the colour on the target, so the pixels are the same. Elsewhere
// (round joins or caps, other targets) the line is painted in narrow upright bands, each given
// only the points whose strokes can reach it, since each pixel of a stroked line depends only
// on the part of the line within the pen's reach.
class CResultCurveGraph : public QCPGraph {
public:
    CResultCurveGraph(QCPAxis* keyAxis, QCPAxis* valueAxis);

protected:
    void drawLinePlot(QCPPainter* painter, const QVector<QPointF>& lines) const override;

private:
    static constexpr int kHuge = 1 << 20;
    // Only where the bands give the very pixels of one outline: a solid pen wider than a
    // pixel (a 1-pixel pen is a hairline already) on a raster painter that is not scaled,
    // and a line without gaps whose x never falls back.
    bool Banded(QCPPainter* painter, const QVector<QPointF>& lines) const;
    // Only where laying an image of the line on the target is the same as painting there: a
    // plain colour drawn smoothly over, at full opacity, on a 32-bit raster target clipped to
    // a rectangle at most.
    static bool ImageAllowed(QCPPainter* painter);
    // Fills the line's outline from the coverage of its pixels; false, having painted
    // nothing, where the outline has curves or the target does not allow it.
    static bool PaintCoverage(QCPPainter* painter, const QVector<QPointF>& lines);
};

class CQcpGraphControl : public CDGrcntl {
public:
    explicit CQcpGraphControl(QWidget* parent = nullptr);
    ~CQcpGraphControl() override;

    QWidget* Widget() override;
    QCustomPlot* Plot() const { return m_plot; }

    void Initialize(std::int16_t) override {}
    std::int16_t CreateCurve() override;
    std::int16_t AddPoint(std::int16_t curve, double x, double y) override;
    void AddPoints(std::int16_t curve, const float* xy, size_t count) override;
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
    QCPLayoutGrid* m_legendColumn;  // the legend above an empty cell, beside the plot when shown
    std::map<std::int16_t, QCPGraph*> m_graphs;
    std::map<std::int16_t, QCPItemText*> m_labels;
    std::int16_t m_next = 1;
    bool m_autoRange = true;   // until ranges are set, every redraw fits the data
    QFont m_font;
    double m_markerSize = 7;
};
