// The result graph's outside graph control on QCustomPlot.
#include "views/QcpGraphControl.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <qcustomplot.h>

#include "geometry/OutlineCoverage.h"

CResultCurveGraph::CResultCurveGraph(QCPAxis* keyAxis, QCPAxis* valueAxis)
    : QCPGraph(keyAxis, valueAxis)
{
}

void CResultCurveGraph::drawLinePlot(QCPPainter* painter, const QVector<QPointF>& lines) const
{
    const QPen pen = painter->pen();
    if (!Banded(painter, lines)) {
        QCPGraph::drawLinePlot(painter, lines);
        return;
    }
    applyDefaultAntialiasingHint(painter);
    if (PaintCoverage(painter, lines))
        return;
    // How far from its points a stroke reaches: the corner of a square cap, or the tip of
    // a miter join (the painter lets it run up to the miter limit times the pen's width
    // past the stroke's edge), and a pixel of smoothing.
    const double width = pen.widthF();
    const bool miter = pen.joinStyle() == Qt::MiterJoin || pen.joinStyle() == Qt::SvgMiterJoin;
    const double reach =
        std::max(width / 2 * M_SQRT2, miter ? width / 2 + width * pen.miterLimit() : 0.0) + 2.0;
    // Pixels; a band's reach on either side is painted with it, so narrower bands paint
    // more twice, and wider ones hold more strokes in one fill.
    constexpr int kBand = 16;
    // Bands are whole pixels of the device: the painter may be shifted (the library moves
    // it by half a pixel).
    const double dx = painter->transform().dx();
    const int n = int(lines.size());
    const int left = int(std::floor(lines.first().x() + dx - reach));
    const int right = int(std::ceil(lines.last().x() + dx + reach));
    int first = 0;
    for (int x0 = left; x0 < right; x0 += kBand) {
        const int x1 = x0 + kBand;
        // The last point before the band's reach, and the first one after it: the line
        // between them holds every stroke that can touch the band.
        while (first + 1 < n && lines[first + 1].x() + dx < x0 - reach)
            ++first;
        int last = first;
        while (last + 1 < n && lines[last].x() + dx <= x1 + reach)
            ++last;
        painter->save();
        painter->setClipRect(QRectF(x0 - dx, -kHuge, kBand, 2.0 * kHuge), Qt::IntersectClip);
        painter->drawPolyline(lines.constData() + first, last - first + 1);
        painter->restore();
    }
}

bool CResultCurveGraph::ImageAllowed(QCPPainter* painter)
{
    const QPaintEngine* engine = painter->paintEngine();
    const QPaintDevice* device = painter->device();
    if (!engine || engine->type() != QPaintEngine::Raster || !device ||
        painter->compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter->opacity() < 1.0 || painter->pen().brush().style() != Qt::SolidPattern ||
        !painter->testRenderHint(QPainter::Antialiasing) ||
        painter->deviceTransform() != painter->transform())
        return false;
    if (device->devType() == QInternal::Image) {
        const QImage::Format format = static_cast<const QImage*>(device)->format();
        if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
            return false;
    } else if (device->devType() != QInternal::Pixmap || device->depth() != 32) {
        return false;
    }
    return !painter->hasClipping() || painter->clipRegion().rectCount() <= 1;
}

namespace {

// A premultiplied colour times a coverage, rounded as the painter's blending rounds it.
QRgb ByteMul(QRgb x, uint a)
{
    uint t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080);
    x &= 0xff00ff00;
    return x | t;
}

}  // namespace

bool CResultCurveGraph::PaintCoverage(QCPPainter* painter, const QVector<QPointF>& lines)
{
    // The painter strokes a line as an outline it fills; a line whose ends meet it closes.
    if (!ImageAllowed(painter) || lines.first() == lines.last())
        return false;
    const QPen pen = painter->pen();
    QPainterPath line;
    line.addPolygon(QPolygonF(lines));
    const QPainterPath outline = QPainterPathStroker(pen).createStroke(line);
    // The outline in device pixels.
    const double dx = painter->transform().dx();
    const double dy = painter->transform().dy();
    constexpr double kLimit = 30000.0;  // beyond, the painter cuts the outline first
    std::vector<std::vector<geometry::OutlineCoverage::Point>> contours;
    double left = kLimit, top = kLimit, right = -kLimit, bottom = -kLimit;
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element& e = outline.elementAt(i);
        if (e.isCurveTo() || e.type == QPainterPath::CurveToDataElement)
            return false;  // round joins and caps: the painter flattens them its own way
        const double x = e.x + dx, y = e.y + dy;
        if (!(std::abs(x) < kLimit && std::abs(y) < kLimit))
            return false;
        if (e.isMoveTo() || contours.empty())
            contours.emplace_back();
        contours.back().push_back(geometry::OutlineCoverage::OnGrid(x, y));
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    if (contours.empty())
        return true;
    // The pixels the outline touches on the device, within the clip.
    QRect pixels = QRect(QPoint(int(std::floor(left)), int(std::floor(top))),
                         QPoint(int(std::floor(right)), int(std::floor(bottom))))
                       .intersected(QRect(0, 0, painter->device()->width(), painter->device()->height()));
    if (painter->hasClipping())
        pixels = pixels.intersected(
            painter->transform().mapRect(painter->clipBoundingRect()).toAlignedRect());
    if (pixels.isEmpty())
        return true;
    geometry::OutlineCoverage coverage(pixels.left(), pixels.top(), pixels.width(), pixels.height());
    for (const auto& contour : contours)
        coverage.AddContour(contour);
    // The colour as the painter blends it, at every coverage.
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    probe.fill(0);
    {
        QPainter probePainter(&probe);
        probePainter.fillRect(QRect(0, 0, 1, 1), pen.brush());
    }
    const QRgb color = reinterpret_cast<const QRgb*>(probe.constScanLine(0))[0];
    QRgb shade[256];
    for (uint c = 0; c < 256; ++c)
        shade[c] = ByteMul(color, c);
    QImage image(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    coverage.Render([&](int y, const std::uint8_t* values) {
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y - pixels.top()));
        for (int x = 0; x < pixels.width(); ++x)
            out[x] = shade[values[x]];
    });
    // Laying the shaded pixels over the target blends them as painting the colour there
    // would.
    painter->drawImage(QPointF(pixels.left() - dx, pixels.top() - dy), image);
    return true;
}

bool CResultCurveGraph::Banded(QCPPainter* painter, const QVector<QPointF>& lines) const
{
    const QPen pen = painter->pen();
    if (pen.style() != Qt::SolidLine || pen.color().alpha() == 0 || pen.widthF() <= 1.0 ||
        pen.isCosmetic() || lines.size() < 64 ||
        painter->modes().testFlag(QCPPainter::pmVectorized) ||
        mParentPlot->plottingHints().testFlag(QCP::phFastPolylines))
        return false;
    if (painter->transform().type() > QTransform::TxTranslate)
        return false;
    for (int i = 0; i < lines.size(); ++i) {
        const QPointF& p = lines[i];
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || (i > 0 && p.x() < lines[i - 1].x()))
            return false;
    }
    return true;
}

CQcpGraphControl::CQcpGraphControl(QWidget* parent) : m_plot(new QCustomPlot(parent))
{
    m_plot->setObjectName(QStringLiteral("GraphControl"));
    m_plot->setBackground(Qt::white);
    m_plot->legend->setVisible(false);
    m_plot->legend->setBrush(QColor(255, 255, 255, 230));
    // The legend stands in a column of its own beside the plot, at its top: over the plot
    // it would hide the curves that pass beneath it, and no corner is sure to be free of them.
    m_plot->axisRect()->insetLayout()->take(m_plot->legend);
    m_legendColumn = new QCPLayoutGrid;
    m_legendColumn->addElement(0, 0, m_plot->legend);
    m_legendColumn->addElement(1, 0, new QCPLayoutElement(m_plot));  // the room below it
    m_legendColumn->setRowStretchFactor(0, 0.001);
    m_legendColumn->setMargins(QMargins(0, 7, 7, 0));  // level with the plot's top, off the edge
    m_font = QFont(QStringLiteral("Arial"));
    m_font.setStyleHint(QFont::SansSerif);
    m_font.setPixelSize(15);
    ApplyFont();
}

CQcpGraphControl::~CQcpGraphControl()
{
    // The legend's column belongs to the plot while it is shown.
    if (!m_plot->plotLayout()->hasElement(0, 1))
        delete m_legendColumn;
    // The plot belongs to its parent window when it has one.
    if (m_plot->parent() == nullptr)
        delete m_plot;
}

QWidget* CQcpGraphControl::Widget()
{
    return m_plot;
}

QCPGraph* CQcpGraphControl::Graph(std::int16_t curve) const
{
    const auto it = m_graphs.find(curve);
    return it == m_graphs.end() ? nullptr : it->second;
}

void CQcpGraphControl::ApplyFont()
{
    QFont small = m_font;
    small.setPixelSize(std::max(8, m_font.pixelSize() * 4 / 5));
    for (QCPAxis* axis : {m_plot->xAxis, m_plot->yAxis}) {
        axis->setLabelFont(m_font);
        axis->setTickLabelFont(small);
    }
    m_plot->legend->setFont(small);
    for (const auto& label : m_labels)
        label.second->setFont(small);
}

std::int16_t CQcpGraphControl::CreateCurve()
{
    QCPGraph* graph = new CResultCurveGraph(m_plot->xAxis, m_plot->yAxis);
    graph->setName(QStringLiteral("Graph %1").arg(m_plot->graphCount() - 1));
    graph->setLineStyle(QCPGraph::lsLine);
    graph->setAdaptiveSampling(true);
    const std::int16_t handle = m_next++;
    m_graphs[handle] = graph;
    return handle;
}

std::int16_t CQcpGraphControl::AddPoint(std::int16_t curve, double x, double y)
{
    if (QCPGraph* graph = Graph(curve))
        graph->addData(x, y);
    return 0;
}

void CQcpGraphControl::AddPoints(std::int16_t curve, const float* xy, size_t count)
{
    QCPGraph* graph = Graph(curve);
    if (!graph)
        return;
    // The library's own copy is the only one: an empty curve takes this vector as it is.
    QVector<QCPGraphData> points(static_cast<qsizetype>(count));
    bool ascending = true;
    for (size_t i = 0; i < count; ++i) {
        points[qsizetype(i)] = QCPGraphData(xy[2 * i], xy[2 * i + 1]);
        ascending = ascending && (i == 0 || !(xy[2 * i] < xy[2 * i - 2]));
    }
    // The library keeps a curve's points sorted by x. Handed over together they are sorted
    // once (point by point, every point out of order moved all later ones). Equal x values
    // keep the file's order, so an appended second run draws after the first.
    const auto byKey = [](const QCPGraphData& a, const QCPGraphData& b) { return a.key < b.key; };
    if (!ascending) {
        const auto notFalling = [](const QCPGraphData& a, const QCPGraphData& b) {
            return !(a.key > b.key);
        };
        // A descending loop's file: turned round, which keeps the order of no equal keys.
        if (std::adjacent_find(points.begin(), points.end(), notFalling) == points.end())
            std::reverse(points.begin(), points.end());
        else
            std::stable_sort(points.begin(), points.end(), byKey);
    }
    graph->data()->add(points, true);
}

std::int16_t CQcpGraphControl::ClearCurve(std::int16_t curve)
{
    if (QCPGraph* graph = Graph(curve))
        graph->data()->clear();
    return 0;
}

void CQcpGraphControl::DeleteCurve(std::int16_t curve)
{
    QCPGraph* graph = Graph(curve);
    if (!graph)
        return;
    const auto label = m_labels.find(curve);
    if (label != m_labels.end()) {
        m_plot->removeItem(label->second);
        m_labels.erase(label);
    }
    m_plot->removeGraph(graph);
    m_graphs.erase(curve);
}

void CQcpGraphControl::SetCurveColor(std::int16_t curve, platform::COLORREF color)
{
    QCPGraph* graph = Graph(curve);
    if (!graph)
        return;
    QPen pen = graph->pen();
    pen.setColor(platform::ToQColor(color));
    graph->setPen(pen);
    QCPScatterStyle style = graph->scatterStyle();
    style.setPen(pen);
    if (style.brush().style() != Qt::NoBrush)
        style.setBrush(pen.color());
    graph->setScatterStyle(style);
    const auto label = m_labels.find(curve);
    if (label != m_labels.end())
        label->second->setColor(pen.color());
}

void CQcpGraphControl::SetCurveMarker(std::int16_t curve, std::int16_t marker)
{
    QCPGraph* graph = Graph(curve);
    if (!graph)
        return;
    const QColor color = graph->pen().color();
    QCPScatterStyle style;
    switch (marker) {
    case 1: style = QCPScatterStyle(QCPScatterStyle::ssPlus, m_markerSize); break;
    case 2: style = QCPScatterStyle(QCPScatterStyle::ssDisc, m_markerSize); break;
    case 3: style = QCPScatterStyle(QCPScatterStyle::ssCircle, m_markerSize); break;
    case 4: style = QCPScatterStyle(QCPScatterStyle::ssSquare, m_markerSize); break;
    case 5: {
        QPainterPath path;
        path.addRoundedRect(QRectF(-0.5, -0.5, 1, 1), 0.25, 0.25);
        style = QCPScatterStyle(path, QPen(color), Qt::NoBrush, m_markerSize);
        break;
    }
    case 6: style = QCPScatterStyle(QCPScatterStyle::ssTriangleInverted, m_markerSize); break;
    case 7: style = QCPScatterStyle(QCPScatterStyle::ssTriangle, m_markerSize); break;
    default: style = QCPScatterStyle(QCPScatterStyle::ssNone); break;
    }
    style.setPen(QPen(color, 1));
    if (marker == 2)
        style.setBrush(color);
    graph->setScatterStyle(style);
}

void CQcpGraphControl::SetCurveConnect(std::int16_t curve, std::int16_t connect)
{
    if (QCPGraph* graph = Graph(curve))
        graph->setLineStyle(connect == 1 ? QCPGraph::lsLine : QCPGraph::lsNone);
}

std::int16_t CQcpGraphControl::SetCurvePenSize(std::int16_t curve, std::int16_t size)
{
    if (QCPGraph* graph = Graph(curve)) {
        QPen pen = graph->pen();
        // Sizes count from 0 for a one-pixel pen, as the pen-size list "1" to "8" shows them.
        pen.setWidth(std::clamp<int>(size + 1, 1, 8));
        graph->setPen(pen);
    }
    return 0;
}

void CQcpGraphControl::SetCurveMarkerSize(std::int16_t curve, std::int16_t w, std::int16_t h)
{
    m_markerSize = std::clamp<int>(std::max(w, h), 3, 30);
    if (QCPGraph* graph = Graph(curve)) {
        QCPScatterStyle style = graph->scatterStyle();
        style.setSize(m_markerSize);
        graph->setScatterStyle(style);
    }
}

std::int16_t CQcpGraphControl::SetCurveName(std::int16_t curve, const QString& name)
{
    if (QCPGraph* graph = Graph(curve))
        graph->setName(name);
    return 0;
}

void CQcpGraphControl::PlaceLabel(std::int16_t curve)
{
    QCPGraph* graph = Graph(curve);
    const auto it = m_labels.find(curve);
    if (!graph || it == m_labels.end())
        return;
    // The label sits at the curve's last point.
    if (graph->data()->isEmpty())
        return;
    const auto last = graph->data()->constEnd() - 1;
    it->second->position->setCoords(last->key, last->value);
}

std::int8_t CQcpGraphControl::SetCurveLabel(std::int16_t curve, const QString& label)
{
    QCPGraph* graph = Graph(curve);
    if (!graph)
        return 0;
    QCPItemText*& item = m_labels[curve];
    if (!item) {
        // Labels lie beneath the curves: a label's box stands where its curve ends and may
        // lie across that curve or another one, which must stay visible through it.
        static const QString kLabelLayer = QStringLiteral("curveLabels");
        if (!m_plot->layer(kLabelLayer))
            m_plot->addLayer(kLabelLayer, m_plot->layer(QStringLiteral("main")),
                             QCustomPlot::limBelow);
        item = new QCPItemText(m_plot);
        item->setLayer(kLabelLayer);
        // A curve ending at the top of its range puts its label over the edge of the axes:
        // drawn into the margin there, not cut off at that edge.
        item->setClipToAxisRect(false);
        item->setPositionAlignment(Qt::AlignRight | Qt::AlignBottom);
        item->setPadding(QMargins(2, 2, 2, 2));
        item->setBrush(QColor(255, 255, 255, 210));
        QFont small = m_font;
        small.setPixelSize(std::max(8, m_font.pixelSize() * 4 / 5));
        item->setFont(small);
    }
    item->setText(label);
    item->setColor(graph->pen().color());
    PlaceLabel(curve);
    return 0;
}

void CQcpGraphControl::SetXTitle(const QString& title)
{
    m_plot->xAxis->setLabel(title);
}

void CQcpGraphControl::SetYTitle(const QString& title)
{
    m_plot->yAxis->setLabel(title);
}

std::int16_t CQcpGraphControl::SetProperty(std::int32_t code, std::int16_t value)
{
    if (code == GRAPH_PROP_FONTSIZE && value > 0) {
        m_font.setPixelSize(std::clamp<int>(value, 6, 72));
        ApplyFont();
    } else if (code == GRAPH_PROP_COPY) {
        CopyToClipboard();
    }
    return 0;
}

std::int32_t CQcpGraphControl::SetTextProperty(std::int32_t code, const QString& text)
{
    if (code == GRAPH_TEXT_FONTNAME) {
        m_font.setFamily(text);
        m_font.setStyleHint(text == QLatin1String("Courier") ? QFont::Monospace
                            : text == QLatin1String("Times") ? QFont::Serif
                                                             : QFont::SansSerif);
        ApplyFont();
    }
    return 0;
}

std::int32_t CQcpGraphControl::ShowLegend(std::int32_t flag)
{
    // A hidden legend gives its column back to the plot.
    const bool show = flag != 0;
    QCPLayoutGrid* layout = m_plot->plotLayout();
    if (show && !layout->hasElement(0, 1)) {
        layout->addElement(0, 1, m_legendColumn);
        layout->setColumnStretchFactor(1, 0.001);
    } else if (!show && layout->hasElement(0, 1)) {
        layout->take(m_legendColumn);
        layout->simplify();
    }
    m_plot->legend->setVisible(show);
    return 0;
}

std::int32_t CQcpGraphControl::GetRanges(double* xmin, double* xmax, double* ymin, double* ymax,
                                         std::int32_t)
{
    if (xmin) *xmin = m_plot->xAxis->range().lower;
    if (xmax) *xmax = m_plot->xAxis->range().upper;
    if (ymin) *ymin = m_plot->yAxis->range().lower;
    if (ymax) *ymax = m_plot->yAxis->range().upper;
    return 0;
}

std::int32_t CQcpGraphControl::SetRanges(double xmin, double xmax, double ymin, double ymax,
                                         std::int32_t)
{
    m_autoRange = false;
    m_plot->xAxis->setRange(xmin, xmax);
    m_plot->yAxis->setRange(ymin, ymax);
    return 0;
}

std::int16_t CQcpGraphControl::Redraw(std::int32_t)
{
    for (const auto& label : m_labels)
        PlaceLabel(label.first);
    if (m_autoRange && m_plot->graphCount() > 0) {
        m_plot->rescaleAxes();
        // A little room around the data so the edge points stay visible.
        for (QCPAxis* axis : {m_plot->xAxis, m_plot->yAxis}) {
            QCPRange r = axis->range();
            const double pad = r.size() > 0 ? r.size() * 0.03 : 0.5;
            axis->setRange(r.lower - pad, r.upper + pad);
        }
    }
    m_plot->replot();
    return 0;
}

void CQcpGraphControl::CopyToClipboard()
{
    const int w = std::max(1, m_plot->width());
    const int h = std::max(1, m_plot->height());
    QByteArray svg;
    {
        QBuffer buffer(&svg);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(QSize(w, h));
        generator.setViewBox(QRect(0, 0, w, h));
        generator.setTitle(QStringLiteral("Talven Diagram"));
        QCPPainter painter(&generator);
        m_plot->toPainter(&painter, w, h);
    }
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("image/svg+xml"), svg);
    mime->setImageData(m_plot->toPixmap(w, h).toImage());
    QGuiApplication::clipboard()->setMimeData(mime);
}
