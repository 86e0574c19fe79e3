#pragma once
// The program's own chart control. Callers describe a chart in a CDiagramData, hand it over
// with SetData and the control draws it afresh at every paint: either curves (polylines and
// square markers) or "items" (filled rectangles or ellipses) inside a frame with dotted grid
// lines, value labels, a title and, on request, a legend and a footer line. A double click
// copies the chart to the clipboard as SVG and as an image, drawn by the same paint code.
//
// The control copies the point counts, the data and the colours handed to SetData: callers
// may free or reuse their buffers right after the call, and a chart never draws from memory
// that is gone.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/WinColor.h"

class QPainter;
class QPen;

// Flag bits of CDiagramData::dwFlags.
constexpr unsigned DGF_VALID = 0x1;          // the descriptor holds data
constexpr unsigned DGF_XY_PAIRS = 0x2;       // curve points are (x, y) pairs, else y values
constexpr unsigned DGF_X_FROM_DATA = 0x4;    // x range from the data (or the x step)
constexpr unsigned DGF_Y_FROM_DATA = 0x8;    // y range from the data
constexpr unsigned DGF_X_GRID = 0x10;        // five vertical grid lines with labels
constexpr unsigned DGF_Y_GRID = 0x20;        // horizontal grid lines at decimal ticks
constexpr unsigned DGF_KEEP_TICKS = 0x40;    // SetData keeps the stored tick values
constexpr unsigned DGF_X_WHOLE = 0x80;       // x grid at whole numbers, labels without decimals
constexpr unsigned DGF_Y_WHOLE = 0x100;      // y labels without decimals
constexpr unsigned DGF_Y_WINDOW = 0x200;     // y range: a window of height flYmax on the mean
constexpr unsigned DGF_MARKERS = 0x400;      // lines and squares
constexpr unsigned DGF_MARKERS_ONLY = 0x800; // squares only (both bits: curves in pairs)
constexpr unsigned DGF_LEGEND = 0x1000;      // legend entries in the bottom band
constexpr unsigned DGF_RECTANGLES = 0x2000;  // item mode: filled rectangles
constexpr unsigned DGF_ELLIPSES = 0x4000;    // item mode: filled ellipses
constexpr unsigned DGF_ALL_X = 0x8000;       // pair curves keep every point
constexpr unsigned DGF_FILL_LAST = 0x10000;  // item mode: the last item filled, not framed

// A part of an item chart that the picture stands in for without showing it: a rectangle in
// data units (x1, y1 upper, x2, y2 lower, as items), hatched over whatever items lie under it
// and named by a text in its middle.
struct DgmNote {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    QString text;
};

// Descriptor of one chart. The caller owns it; SetData copies what it needs.
struct CDiagramData {
    unsigned dwFlags = 0;
    QString pszTitle;               // empty gives no title text
    float flXmin = 0.0f;
    float flXmax = 0.0f;
    float flXStep = 0.0f;           // x distance of successive y values
    float flXTickStep = 0.0f;       // stored, returned, not drawn
    float flXTickStart = 0.0f;
    float flYmin = 0.0f;
    float flYmax = 0.0f;            // with DGF_Y_WINDOW: the window height
    float flYTickStep = 0.0f;
    float flYTickStart = 0.0f;
    float flArrowOriginY = 0.0f;    // origin of the diffraction-angle arrows, data units
    int bArrowsAlongY = 0;          // the chart's x is y: the arrows show the y-z plane
    unsigned nItems = 0;            // curves, or items in item mode
    const unsigned* pnPoints = nullptr;  // points of each curve (may be null in item mode)
    int nYLabelArea = 0;
    int nTitleArea = 0;
    unsigned nRightArea = 0;
    int nLegendArea = 0;
    int bFooter = 0;
    int bTickLabels = 0;
    const float* pData = nullptr;   // pairs, y values, or four floats x1, y1, x2, y2 per item
    const platform::COLORREF* pColors = nullptr;  // one per curve or item; null: defaults
    const DgmNote* pNotes = nullptr;  // item mode: drawn over the items
    unsigned nNotes = 0;
};

class CDgmCtrl;

// A window that owns charts may answer the two text requests of the chart by deriving from
// this as well. Nothing in the program answers them yet; empty answers show nothing.
class CDgmOwner {
public:
    virtual ~CDgmOwner() = default;
    // A format with two floating-point conversions (x, then y), optionally followed by "#"
    // and two scale factors "fx,fy" applied to x and y before formatting.
    virtual QString DgmPointTipFormat(const CDgmCtrl& chart, int curve);
    // The text of legend entry number entry.
    virtual QString DgmLegendText(const CDgmCtrl& chart, int entry);
};

// Fills at most n decimal tick values between a and b into ticks and returns their number.
// Terminates on every finite range; a range too narrow for n - 1 steps gives no ticks.
int MakeDecimalTicks(float a, float b, int n, float* ticks);

// The pixel rectangle of an item as mapped (left/top from x1/y1, right/bottom from x2/y2).
struct DgmItemRect {
    int left, top, right, bottom;
};

class CDgmCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CDgmCtrl(QWidget* parent = nullptr);
    ~CDgmCtrl() override;

    // Takes the descriptor (null-safe owner: a non-null owner replaces the current one).
    // Does not repaint; callers call update() afterwards.
    void SetData(const CDiagramData* d, QWidget* owner = nullptr);
    // Writes the control's state into d, except the arrows' origin and plane. Pointers refer
    // to the control's own copies, valid until the next SetData.
    void GetData(CDiagramData* d) const;

    // Data to pixels for a plot of w x h pixels, origin at its bottom-left corner (pixel y
    // grows downward, so data y maps to negative values). MapPoints also settles the visible
    // count of every curve.
    void MapPoints(int w, int h, std::vector<QPoint>& out);
    void MapItems(int w, int h, std::vector<DgmItemRect>& out) const;

    // Draws the whole chart into client (on screen, or as for a printer when printing).
    void Paint(QPainter& painter, const QRect& client, bool printing);

    // Puts the chart on the clipboard as SVG (image/svg+xml) and as an image.
    void CopyToClipboard();

    // Point under a mouse position, in data coordinates; false outside the plot or when a
    // range has no width.
    bool HitTest(QPoint mouse, double& x, double& y) const;
    // Nearest curve segment to (x, y); reports its nearer end point and the curve number.
    bool FindNearestPoint(double x, double y, double& px, double& py, int& curve) const;
    // Tip text for a mouse position (empty: no tip).
    QString TipText(QPoint mouse) const;

    // The diffraction-angle arrows over item charts are drawn by a hook that the program
    // installs (it decides itself whether orders are shown). Arguments: the painter with the
    // origin at the plot's bottom-left corner, the chart, the plot width and height, inset d.
    using ItemOverlay = std::function<void(QPainter&, const CDgmCtrl&, int, int, int)>;
    static void SetItemOverlay(ItemOverlay overlay);

    // Keeps the plot at a width-to-height ratio (the largest such plot, centred in the room
    // the bands leave), so that a picture of a unit cell is not stretched; 0 or less fills the
    // room as usual.
    void SetPlotAspect(double widthOverHeight) { m_plotAspect = widthOverHeight; }
    double PlotAspect() const { return m_plotAspect; }

    unsigned Flags() const { return m_flags; }
    float XMin() const { return m_xmin; }
    float XMax() const { return m_xmax; }
    float YMin() const { return m_ymin; }
    float YMax() const { return m_ymax; }
    float ArrowOriginY() const { return m_arrowOriginY; }
    const std::vector<DgmNote>& Notes() const { return m_notes; }
    bool ArrowsAlongY() const { return m_arrowsAlongY; }
    float DataYMin() const { return m_dataYmin; }
    float DataYMax() const { return m_dataYmax; }
    double DataYMean() const { return m_dataYmean; }
    const std::vector<unsigned>& VisibleCounts() const { return m_visible; }
    QRect PlotRect() const { return m_plotRect; }
    QWidget* Owner() const { return m_owner; }
    bool HasFocusFrame() const { return m_focus; }
    bool MarkerShown() const { return m_tipShown; }

    QSize sizeHint() const override { return {320, 240}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool ItemMode() const { return (m_flags & (DGF_RECTANGLES | DGF_ELLIPSES)) != 0; }
    bool PairedMarkers() const
    {
        return (m_flags & (DGF_MARKERS | DGF_MARKERS_ONLY)) == (DGF_MARKERS | DGF_MARKERS_ONLY);
    }
    size_t CurveStart(unsigned curve) const;
    // The stages of SetData: the caller's arrays copied (false after the out-of-memory
    // message), the x range, the y statistics, the y range, the ticks.
    bool TakeArrays(const CDiagramData* d, bool items);
    void SetXRange(const CDiagramData* d);
    void TakeYStatistics(bool items);
    void SetYRange(const CDiagramData* d, bool items);
    void SetTicks(const CDiagramData* d);
    // The stages of Paint: the font and the bands around the plot, the title, the legend,
    // the frame (which settles the plot), the grids with their labels (the x grid returns
    // the column of its last line, where the footer ends), the items or the curves, the
    // footer, the square under a point tip.
    struct PaintLayout;
    PaintLayout LayOut(QPainter& p, const QRect& client, bool printing) const;
    void DrawTitle(QPainter& p, const PaintLayout& lay) const;
    void DrawLegend(QPainter& p, const PaintLayout& lay) const;
    void DrawFrame(QPainter& p, PaintLayout& lay, bool printing);
    int DrawXGrid(QPainter& p, const PaintLayout& lay, const QPen& gridPen) const;
    void DrawYGrid(QPainter& p, const PaintLayout& lay, const QPen& gridPen) const;
    void DrawItems(QPainter& p, const PaintLayout& lay) const;
    void DrawNotes(QPainter& p, const PaintLayout& lay) const;
    void DrawFooter(QPainter& p, const PaintLayout& lay, int lastXGrid) const;
    void DrawCurves(QPainter& p, const PaintLayout& lay);
    void DrawTipMarker(QPainter& p, const PaintLayout& lay) const;
    QColor ColorOf(unsigned k) const;
    QPen CurvePen(int c, int width) const;
    void HideTip();

    QWidget* m_owner = nullptr;
    QString m_title;
    unsigned m_flags = 0;
    float m_xmin = 0, m_xmax = 0, m_xstep = 0, m_xTickStep = 0, m_xTickStart = 0;
    float m_ymin = 0, m_ymax = 0, m_yTickStep = 0, m_yTickStart = 0;
    float m_arrowOriginY = 0;
    bool m_arrowsAlongY = false;
    unsigned m_nItems = 1;
    std::vector<unsigned> m_points;
    std::vector<float> m_data;
    std::vector<platform::COLORREF> m_colors;
    std::vector<DgmNote> m_notes;
    std::vector<unsigned> m_visible;
    int m_nYLabelArea = 12, m_nTitleArea = 25;
    unsigned m_nRightArea = 60;
    int m_nLegendArea = 25;
    int m_bFooter = 0;       // no footer unless a caller asks for it
    int m_bTickLabels = 1;   // labels on: callers that pass GetData's value on expect them
    float m_dataYmin = 0, m_dataYmax = 0;
    double m_dataYmean = 0;
    QRect m_plotRect;
    double m_plotAspect = 0;
    QPoint m_lastMouse{-1, -1};
    QPointF m_tipPoint;      // data point of the tip shown, for the marker square
    bool m_tipShown = false;
    bool m_focus = false;
};
