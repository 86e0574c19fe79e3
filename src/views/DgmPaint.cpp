// Chart control: the painter, the copy to the clipboard, focus frame and point tips.
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QSvgGenerator>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "views/DgmCtrl.h"

namespace {

using platform::COLORREF;

// Colours of curves, legend entries and items when the descriptor gives none.
constexpr COLORREF kDefaultColors[6] = {0xFF00C8, 0x0000FF, 0x28FFFF, 0x00A000, 0xFF0000, 0x000000};
constexpr COLORREF kBackground = 0xF0F0F0;

CDgmCtrl::ItemOverlay& OverlayHook()
{
    static CDgmCtrl::ItemOverlay hook;
    return hook;
}

Qt::PenStyle StyleFor(int c)
{
    switch (c / 6) {
    case 0: return Qt::SolidLine;
    case 1: return Qt::DotLine;
    case 2: return Qt::DashLine;
    case 3: return Qt::DashDotLine;
    default: return Qt::DashDotDotLine;
    }
}

// Decimals of a grid label: 3 below 100, 2 below 1000, 1 below 10000, else none.
int LabelDecimals(double v)
{
    int e = 1;
    if (v != 0 && std::isfinite(v))
        e = static_cast<int>(std::log10(std::fabs(v)));
    return 4 - std::min(std::max(e, 1), 4);
}

// Narrows the frame (left, top, right and bottom edges, the plot lying inset pixels less wide
// and high) to the largest one whose plot has the ratio, centred where it was.
void KeepAspect(int& l, int& t, int& r, int& b, int inset, double ratio)
{
    const int w = r - l - inset, h = b - t - inset;
    if (w <= 0 || h <= 0)
        return;
    if (w > h * ratio) {
        const int keep = static_cast<int>(std::lround(h * ratio));
        const int cut = w - keep;
        l += cut / 2;
        r -= cut - cut / 2;
    } else {
        const int keep = static_cast<int>(std::lround(w / ratio));
        const int cut = h - keep;
        t += cut / 2;
        b -= cut - cut / 2;
    }
}

// A three-dimensional border one pixel wide: top and left in one colour, bottom and right
// in the other. Coordinates are exclusive at the right and bottom.
void Border(QPainter& p, int l, int t, int r, int b, COLORREF topLeft, COLORREF bottomRight)
{
    if (r - l < 1 || b - t < 1)
        return;
    p.fillRect(l, t, r - l, 1, platform::ToQColor(topLeft));
    p.fillRect(l, t, 1, b - t, platform::ToQColor(topLeft));
    p.fillRect(l, b - 1, r - l, 1, platform::ToQColor(bottomRight));
    p.fillRect(r - 1, t, 1, b - t, platform::ToQColor(bottomRight));
}

constexpr COLORREF kLight = 0xE3E3E3, kHilight = 0xFFFFFF, kShadow = 0xA0A0A0,
                   kDarkShadow = 0x696969;

// Fills the first two floating-point conversions of an owner's tip format with x and y.
// Only plain conversions (flags, width, precision, one of f e g) are accepted; anything
// else gives no tip, so an owner's text can never steer the formatting.
QString FormatTip(const QString& answer, double x, double y)
{
    const int hash = answer.indexOf(QLatin1Char('#'));
    const QByteArray fmt = (hash >= 0 ? answer.left(hash) : answer).toUtf8();
    double fx = 1.0, fy = 1.0;
    if (hash >= 0) {
        const QStringList factors = answer.mid(hash + 1).split(QLatin1Char(','));
        bool ok = false;
        const double a = factors.value(0).trimmed().toDouble(&ok);
        if (ok) {
            fx = a;
            const double b = factors.value(1).trimmed().toDouble(&ok);
            if (ok)
                fy = b;
        }
    }
    const double values[2] = {x * fx, y * fy};
    int used = 0;
    QByteArray out;
    for (int i = 0; i < fmt.size(); ++i) {
        const char ch = fmt[i];
        if (ch != '%') {
            out += ch;
            continue;
        }
        if (i + 1 < fmt.size() && fmt[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        int j = i + 1;
        while (j < fmt.size() && std::strchr("-+ #0", fmt[j]) && fmt[j] != '\0')
            ++j;
        int digits = 0;
        while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9' && digits < 2)
            ++j, ++digits;
        if (j < fmt.size() && fmt[j] == '.') {
            ++j;
            digits = 0;
            while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9' && digits < 2)
                ++j, ++digits;
        }
        if (j >= fmt.size() || !std::strchr("fFeEgG", fmt[j]) || fmt[j] == '\0' || used >= 2)
            return {};
        const QByteArray conversion = fmt.mid(i, j - i + 1);
        char buf[128];
        std::snprintf(buf, sizeof buf, conversion.constData(), values[used++]);
        out += buf;
        i = j;
    }
    return QString::fromUtf8(out).left(79);
}

}  // namespace

void CDgmCtrl::SetItemOverlay(ItemOverlay overlay)
{
    OverlayHook() = std::move(overlay);
}

void CDgmCtrl::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.fillRect(event->rect(), platform::ToQColor(kBackground));
    Paint(p, rect(), false);
}

// What the stages of Paint share: the client's edges, the font, the bands around the plot
// and, once the frame is drawn, the plot itself with the mapping of data to its pixels.
struct CDgmCtrl::PaintLayout {
    int mmx = 1, mmy = 1;
    int L = 0, T = 0, R = 0, B = 0, width = 0;
    QFontMetrics fm{QFont()};
    int fh = 0, cw = 0, ch = 0;
    int penWidth = 1;
    int leftBand = 0, rightBand = 0, topBand = 0, bottomBand = 0;
    bool wrapTitle = false;
    int entries = 0, legendRow = 0;
    // Set by the frame: the plot in client coordinates, its size and the inset d of the
    // labels and grid ends from it.
    QRect plot;
    int W = 0, H = 0, d = 4;
    double sx = 0, sy = 0;
    double xmin = 0, ymin = 0;

    // Data to pixels with the origin at the plot's bottom-left corner, held off the integer
    // limits so that a huge range cannot overflow.
    int Px(double x) const
    {
        const double v = (x - xmin) * sx + 0.5;
        return v > 1e7 ? 10000000 : v < -1e7 ? -10000000 : static_cast<int>(v);
    }
    int Py(double y) const
    {
        const double v = (y - ymin) * sy + 0.5;
        return -(v > 1e7 ? 10000000 : v < -1e7 ? -10000000 : static_cast<int>(v));
    }
};

QColor CDgmCtrl::ColorOf(unsigned k) const
{
    return platform::ToQColor(k < m_colors.size() ? m_colors[k] : kDefaultColors[k % 6]);
}

QPen CDgmCtrl::CurvePen(int c, int width) const
{
    QPen pen(ColorOf(static_cast<unsigned>(c)), width, StyleFor(c));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// The font follows the client's height (so that a chart enlarged with its dialog keeps its
// proportions); the bands leave room for the labels, the title and the legend.
CDgmCtrl::PaintLayout CDgmCtrl::LayOut(QPainter& p, const QRect& client, bool printing) const
{
    PaintLayout lay;
    QPaintDevice* dev = p.device();
    lay.mmx = std::max(1, static_cast<int>(std::lround(dev->logicalDpiX() / 25.4)));
    lay.mmy = std::max(1, static_cast<int>(std::lround(dev->logicalDpiY() / 25.4)));
    const int mmx = lay.mmx, mmy = lay.mmy;
    lay.L = client.left();
    lay.T = client.top();
    lay.R = client.left() + client.width();
    lay.B = client.top() + client.height();
    const int q = QFontMetrics(QApplication::font()).height() <= 16 ? 5 : 10;
    const int tenths = std::max(20 * mmy, (lay.B - lay.T) / q);
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(tenths / 10.0);
    p.setFont(font);
    lay.fm = p.fontMetrics();
    lay.fh = lay.fm.height();
    lay.cw = lay.fm.horizontalAdvance(QStringLiteral("888.888"));
    lay.ch = lay.fh;
    const QColor textBack = printing ? Qt::white : platform::ToQColor(0xC0C0C0);
    p.setBackground(textBack);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setPen(Qt::black);
    lay.penWidth = std::max(mmx / 4, 1);

    const int width = lay.width = lay.R - lay.L;
    lay.leftBand = (m_nYLabelArea != 0 && width / mmx >= 45) ? lay.cw : mmx;
    lay.rightBand =
        m_nRightArea != 0
            ? std::min(std::max(width / static_cast<int>(std::min(m_nRightArea, 1u << 30)), mmx),
                       2 * mmx)
            : mmx;
    lay.topBand = mmy;
    if (m_nTitleArea != 0) {
        const int tw = lay.fm.horizontalAdvance(m_title);
        const int th = lay.fh;
        lay.topBand = 6 * th / 5;
        // A title too wide for one line gets a second one, when the chart is tall enough.
        if (10 * th < lay.B - lay.T && tw > width - lay.leftBand - lay.rightBand) {
            lay.topBand += th;
            lay.wrapTitle = true;
        }
    }
    lay.entries = static_cast<int>(std::min(PairedMarkers() ? m_nItems / 2 : m_nItems, 20u));
    lay.bottomBand = mmy;
    lay.legendRow = 11 * lay.ch / 10;
    if (m_nLegendArea != 0)
        lay.bottomBand =
            (m_flags & DGF_LEGEND) ? ((lay.entries - 1) / 4 + 2) * lay.legendRow : lay.legendRow;
    return lay;
}

void CDgmCtrl::DrawTitle(QPainter& p, const PaintLayout& lay) const
{
    if (m_nTitleArea == 0)
        return;
    const int th = lay.fh;
    const QRect titleRect(QPoint(lay.L + lay.leftBand, lay.T + th / 10),
                          QPoint(lay.R - lay.rightBand - 1,
                                 lay.T + (lay.wrapTitle ? 21 : 11) * th / 10 - 1));
    p.setBackgroundMode(Qt::TransparentMode);
    p.drawText(titleRect,
               Qt::AlignHCenter | Qt::AlignTop |
                   (lay.wrapTitle ? Qt::TextWordWrap : Qt::TextSingleLine),
               m_title);
    p.setBackgroundMode(Qt::OpaqueMode);
}

// Rows of four entries below the row of x labels; the texts are the owner's.
void CDgmCtrl::DrawLegend(QPainter& p, const PaintLayout& lay) const
{
    if (!(m_flags & DGF_LEGEND) || m_nLegendArea == 0)
        return;
    const int ch = lay.ch, width = lay.width;
    CDgmOwner* owner = dynamic_cast<CDgmOwner*>(m_owner);
    for (int i = 0; i < lay.entries; ++i) {
        const int x0 = lay.L + static_cast<int>(width * (i % 4) / 3.5);
        const int y0 = lay.B - lay.bottomBand + ((i / 4 + 1) * ch * 11) / 10;
        p.setPen(CurvePen(i, lay.penWidth));
        p.drawLine(x0 + ch, y0 + ch / 2, x0 + 3 * ch, y0 + ch / 2);
        if (owner) {
            const QString text = owner->DgmLegendText(*this, i);
            const QRect r(x0 + 3 * ch, y0, static_cast<int>(width / 3.5) - 3 * ch, lay.legendRow);
            p.setPen(Qt::black);
            p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        }
    }
    p.setPen(Qt::black);
}

// A sunken (or, with the focus, raised) edge on screen, a black rectangle of odd width on
// paper; the plot lies inside it. Sets the plot and its mapping in lay.
void CDgmCtrl::DrawFrame(QPainter& p, PaintLayout& lay, bool printing)
{
    const int mmx = lay.mmx;
    int fl = lay.L + lay.leftBand, ft = lay.T + lay.topBand, fr = lay.R - lay.rightBand + 1,
        fb = lay.B - lay.bottomBand + 1;
    if (m_plotAspect > 0) {
        const int frameInset = printing ? 2 * (std::max(mmx / 3, 1) / 2 + 1) : 8;
        KeepAspect(fl, ft, fr, fb, frameInset, m_plotAspect);
    }
    int d = 4;
    QRect plot;
    if (!printing) {
        Border(p, fl, ft, fr, fb, kLight, kDarkShadow);
        Border(p, fl + 1, ft + 1, fr - 1, fb - 1, kHilight, kShadow);
        if (m_focus) {
            Border(p, fl + 2, ft + 2, fr - 2, fb - 2, kHilight, kShadow);
        } else {
            Border(p, fl + 2, ft + 2, fr - 2, fb - 2, kShadow, kHilight);
            Border(p, fl + 3, ft + 3, fr - 3, fb - 3, kDarkShadow, kLight);
        }
        plot = QRect(QPoint(fl + 4, ft + 4), QPoint(fr - 4 - 1, fb - 4 - 1));
    } else {
        int w = mmx / 3;
        if (w % 2 == 0)
            ++w;
        QPen framePen(Qt::black, w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        p.setPen(framePen);
        p.setBrush(Qt::white);
        // A pen of width w centred on the outline of the rectangle.
        const double inset = (w % 2) ? 0.5 : 0.0;
        p.drawRect(QRectF(fl + inset, ft + inset, fr - fl - 1, fb - ft - 1));
        p.setBrush(Qt::NoBrush);
        p.setPen(Qt::black);
        const int in = w / 2 + 1;
        plot = QRect(QPoint(fl + in, ft + in), QPoint(fr - in - 1, fb - in - 1));
        d = w;
    }
    if (plot != m_plotRect)
        m_plotRect = plot;
    lay.plot = plot;
    lay.d = d;
    lay.W = plot.width();
    lay.H = plot.height();
    lay.xmin = m_xmin;
    lay.ymin = m_ymin;
    lay.sx = lay.W / (static_cast<double>(m_xmax) - m_xmin);
    lay.sy = lay.H / (static_cast<double>(m_ymax) - m_ymin);
}

// Five lines at the quarters of the x range; returns the pixel column of the last one.
// Each line sits on the value its label prints, so label and line never disagree.
int CDgmCtrl::DrawXGrid(QPainter& p, const PaintLayout& lay, const QPen& gridPen) const
{
    const int d = lay.d, W = lay.W, H = lay.H, lh = lay.fh;
    int lastXGrid = lay.ch;
    for (int k = 0; k <= 4; ++k) {
        double v;
        int decimals;
        if (m_flags & DGF_X_WHOLE) {
            const double step = std::trunc((static_cast<double>(m_xmax) - m_xmin) * 0.25 + 0.75);
            v = std::min(m_xmin + k * step, static_cast<double>(m_xmax));
            decimals = 0;
        } else {
            v = m_xmin + (static_cast<double>(m_xmax) - m_xmin) * k * 0.25;
            decimals = LabelDecimals(v);
        }
        const QString text = QString::asprintf("%1.*f", decimals, v);
        const float back = text.toFloat();
        const int px = lay.Px(back);
        lastXGrid = px;
        p.setPen(gridPen);
        p.setBackgroundMode(Qt::TransparentMode);
        p.drawLine(px, 3 * d / 2, px, -H);
        p.setBackgroundMode(Qt::OpaqueMode);
        if (m_bTickLabels == 0)
            continue;
        int lw = lay.fm.horizontalAdvance(text);
        lw += lw % 2;
        const int top = d + lh / 10;
        p.setPen(Qt::black);
        if (k == 0) {
            p.drawText(QRect(-d, top, lw, lh), Qt::AlignLeft | Qt::TextSingleLine, text);
        } else if (k == 4) {
            p.drawText(QRect(px - lw + d, top, lw, lh), Qt::AlignRight | Qt::TextSingleLine, text);
        } else if (back != m_xmin && back != m_xmax && W >= 16 * lay.fh) {
            p.drawText(QRect(px - lw / 2, top, lw, lh), Qt::AlignHCenter | Qt::TextSingleLine,
                       text);
        }
    }
    return lastXGrid;
}

// Lines at decimal ticks; a low plot labels only the first and the last.
void CDgmCtrl::DrawYGrid(QPainter& p, const PaintLayout& lay, const QPen& gridPen) const
{
    const int d = lay.d, W = lay.W, H = lay.H, lh = lay.fh, mmx = lay.mmx;
    float ticks[7];
    const int n = MakeDecimalTicks(m_ymin, m_ymax, 7, ticks);
    for (int i = 0; i < n; ++i) {
        const int py = lay.Py(ticks[i]);
        p.setPen(gridPen);
        p.setBackgroundMode(Qt::TransparentMode);
        p.drawLine(-(3 * d) / 2, py, W, py);
        p.setBackgroundMode(Qt::OpaqueMode);
        if (m_bTickLabels == 0 || lay.leftBand <= mmx || !(H > 5 * lay.fh || i == 0 || i == n - 1))
            continue;
        const int decimals = (m_flags & DGF_Y_WHOLE) ? 0 : LabelDecimals(ticks[i]);
        const QString text = QString::asprintf("%5.*f", decimals, static_cast<double>(ticks[i]));
        const int lw = lay.fm.horizontalAdvance(text);
        p.setPen(Qt::black);
        p.drawText(QRect(-d - lw - mmx, py - lh / 2, lw, lh),
                   Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
}

// Filled rectangles or ellipses; the last one only framed unless it is to be filled too.
void CDgmCtrl::DrawItems(QPainter& p, const PaintLayout& lay) const
{
    std::vector<DgmItemRect> items;
    MapItems(lay.W, lay.H, items);
    const int last = static_cast<int>(items.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        const DgmItemRect& ir = items[i];
        const QRect r = QRect(QPoint(std::min(ir.left, ir.right), std::min(ir.top, ir.bottom)),
                              QPoint(std::max(ir.left, ir.right) - 1,
                                     std::max(ir.top, ir.bottom) - 1));
        if (i < last || (m_flags & DGF_FILL_LAST)) {
            if (m_flags & DGF_RECTANGLES) {
                // A raster preview hands over thousands of runs, most of them thinner
                // than a pixel: those draw nothing, so they cost nothing either.
                if (r.isEmpty())
                    continue;
                p.fillRect(r, ColorOf(i));
            } else {
                p.setPen(QPen(Qt::black, 1));
                p.setBrush(ColorOf(i));
                p.drawEllipse(r);
                p.setBrush(Qt::NoBrush);
            }
        } else {
            auto frame = [&](const QRect& fr, const QColor& c) {
                if (fr.width() < 1 || fr.height() < 1)
                    return;
                p.fillRect(fr.left(), fr.top(), fr.width(), 1, c);
                p.fillRect(fr.left(), fr.bottom(), fr.width(), 1, c);
                p.fillRect(fr.left(), fr.top(), 1, fr.height(), c);
                p.fillRect(fr.right(), fr.top(), 1, fr.height(), c);
            };
            if (m_flags & DGF_RECTANGLES) {
                frame(r, Qt::white);
                frame(r.adjusted(-1, -1, 1, 1), Qt::black);
                frame(r.adjusted(1, 1, -1, -1), Qt::black);
            } else {
                frame(r, Qt::black);
            }
        }
    }
}

// Each note hatched over the items under it, its text in a white box in its middle (cut to
// the note's width).
void CDgmCtrl::DrawNotes(QPainter& p, const PaintLayout& lay) const
{
    // Kept inside the ranges, as the items are.
    const auto px = [&](float x) {
        return lay.Px(std::isnan(x) ? m_xmin : std::clamp(x, m_xmin, m_xmax));
    };
    const auto py = [&](float y) {
        return lay.Py(std::isnan(y) ? m_ymin : std::clamp(y, m_ymin, m_ymax));
    };
    for (const DgmNote& note : m_notes) {
        const QRect r =
            QRect(QPoint(px(note.x1), py(note.y1)), QPoint(px(note.x2), py(note.y2)))
                .normalized()
                .adjusted(0, 0, -1, -1);
        if (r.isEmpty())
            continue;
        p.fillRect(r, QBrush(Qt::black, Qt::BDiagPattern));
        const QString text = lay.fm.elidedText(note.text, Qt::ElideRight, r.width() - 6);
        if (text.isEmpty())
            continue;
        QRect box(0, 0, lay.fm.horizontalAdvance(text) + 6, lay.fh + 2);
        box.moveCenter(r.center());
        p.fillRect(box, Qt::white);
        p.setPen(Qt::black);
        p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
    }
}

// The credit line just above the bottom edge of the plot, ending at the last x grid line
// (without an x grid, a character height in), in the complement of the colour it stands on.
void CDgmCtrl::DrawFooter(QPainter& p, const PaintLayout& lay, int lastXGrid) const
{
    const int d = lay.d;
    const QString footer = QStringLiteral("Drawn by the TALVEN Central Control Board");
    const int tw = lay.fm.horizontalAdvance(footer);
    const int th = lay.fh;
    const QColor back = ColorOf(m_nItems >= 2 ? m_nItems - 2 : 0);
    const int X = lastXGrid;
    const QRect r(QPoint(static_cast<int>(X + d - 1.1 * tw), d + th / 10 - 2 * th),
                  QPoint(X + d - 1, d + th / 10 - th - 1));
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(back);
    p.setPen(QColor(255 - back.red(), 255 - back.green(), 255 - back.blue()));
    p.drawText(r, Qt::AlignBottom | Qt::AlignLeft | Qt::TextSingleLine, footer);
    p.setBackgroundMode(Qt::TransparentMode);
    p.setPen(Qt::black);
}

// Each curve as a polyline, as squares on its points, or (both marker bits) curves in pairs
// of squares and line sharing one pen.
void CDgmCtrl::DrawCurves(QPainter& p, const PaintLayout& lay)
{
    std::vector<QPoint> points;
    MapPoints(lay.W, lay.H, points);
    const bool paired = PairedMarkers();
    size_t pos = 0;
    QPen pen;
    for (unsigned k = 0; k < m_nItems && k < m_visible.size(); ++k) {
        if (!(paired && (k % 2) == 1))
            pen = CurvePen(static_cast<int>(paired ? k / 2 : k), lay.penWidth);
        const unsigned count = m_visible[k];
        const QPoint* pts = points.data() + pos;
        const unsigned markerBits = m_flags & (DGF_MARKERS | DGF_MARKERS_ONLY);
        const bool squares = markerBits == DGF_MARKERS || markerBits == DGF_MARKERS_ONLY ||
                             (paired && k % 2 == 0);
        const bool lines = markerBits == 0 || markerBits == DGF_MARKERS || (paired && k % 2 == 1);
        if (squares) {
            const QColor c = pen.color();
            for (unsigned j = 0; j < count; ++j)
                p.fillRect(pts[j].x() - 3, pts[j].y() - 3, 7, 7, c);
        }
        if (lines && count >= 2) {
            p.setPen(pen);
            p.drawPolyline(pts, static_cast<int>(count));
        }
        pos += count;
    }
}

// The square under a point tip, shown inverted.
void CDgmCtrl::DrawTipMarker(QPainter& p, const PaintLayout& lay) const
{
    const int W = lay.W, H = lay.H;
    p.setClipRect(QRect(-3, -H - 3, W + 8, H + 8));
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.fillRect(QRect(lay.Px(m_tipPoint.x()) - 3, lay.Py(m_tipPoint.y()) - 3, 6, 6), Qt::white);
}

void CDgmCtrl::Paint(QPainter& p, const QRect& client, bool printing)
{
    if (m_flags == 0)
        return;
    // Painting never reports anything: a failure just ends the picture.
    try {
        p.save();
        PaintLayout lay = LayOut(p, client, printing);
        DrawTitle(p, lay);
        DrawLegend(p, lay);
        DrawFrame(p, lay, printing);
        if (lay.W <= 0 || lay.H <= 0) {
            p.restore();
            return;
        }
        // From here on the origin is the plot's bottom-left corner, pixel y growing downward.
        p.translate(lay.plot.left(), lay.plot.top() + lay.H);

        QPen gridPen(platform::ToQColor(0x700000), std::max(lay.mmx / 12, 1), Qt::DotLine);
        gridPen.setCapStyle(Qt::FlatCap);
        const int lastXGrid = (m_flags & DGF_X_GRID) ? DrawXGrid(p, lay, gridPen) : lay.ch;
        if (m_flags & DGF_Y_GRID)
            DrawYGrid(p, lay, gridPen);

        // The data stay inside the plot; the grid ends and labels above may leave it.
        p.setClipRect(QRect(0, -lay.H, lay.W + 1, lay.H + 1));
        p.setBackgroundMode(Qt::TransparentMode);
        if (ItemMode()) {
            DrawItems(p, lay);
            DrawNotes(p, lay);
            if (OverlayHook())
                OverlayHook()(p, *this, lay.W, lay.H, lay.d);
            if (m_bFooter == 1)
                DrawFooter(p, lay, lastXGrid);
        } else {
            DrawCurves(p, lay);
        }
        if (m_tipShown && !printing)
            DrawTipMarker(p, lay);
        p.restore();
    } catch (...) {
        p.restore();
    }
}

void CDgmCtrl::CopyToClipboard()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const QSize size = this->size();
        QByteArray svg;
        {
            QBuffer buffer(&svg);
            buffer.open(QIODevice::WriteOnly);
            QSvgGenerator generator;
            generator.setOutputDevice(&buffer);
            generator.setSize(size);
            generator.setViewBox(QRect(QPoint(0, 0), size));
            generator.setResolution(logicalDpiX());
            generator.setTitle(QStringLiteral("GXDiagram"));
            generator.setDescription(QStringLiteral("GXDiagram"));
            QPainter painter(&generator);
            Paint(painter, QRect(QPoint(0, 0), size), true);
        }
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(static_cast<int>(std::lround(logicalDpiX() / 0.0254)));
        image.setDotsPerMeterY(static_cast<int>(std::lround(logicalDpiY() / 0.0254)));
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            Paint(painter, QRect(QPoint(0, 0), size), true);
        }
        auto* mime = new QMimeData;
        mime->setData(QStringLiteral("image/svg+xml"), svg);
        mime->setImageData(image);
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setMimeData(mime);
        else
            delete mime;
    } catch (const std::bad_alloc&) {
        // The copy is dropped.
    }
    QApplication::restoreOverrideCursor();
    update();
}

bool CDgmCtrl::HitTest(QPoint mouse, double& x, double& y) const
{
    if (!m_plotRect.contains(mouse) || !(m_xmax - m_xmin != 0) || !(m_ymax - m_ymin != 0))
        return false;
    const double w = m_plotRect.width(), h = m_plotRect.height();
    x = m_xmin + (mouse.x() - m_plotRect.left()) / w * (static_cast<double>(m_xmax) - m_xmin);
    y = m_ymin + (h - (mouse.y() - m_plotRect.top())) / h * (static_cast<double>(m_ymax) - m_ymin);
    return true;
}

bool CDgmCtrl::FindNearestPoint(double x, double y, double& px, double& py, int& curve) const
{
    if (m_flags == 0 || ItemMode())
        return false;
    const bool pairs = (m_flags & DGF_XY_PAIRS) != 0;
    bool found = false;
    double best = 0;
    size_t pos = 0;
    for (unsigned c = 0; c < m_nItems && c < m_points.size(); ++c) {
        const size_t n = m_points[c];
        auto xAt = [&](size_t j) {
            return pairs ? static_cast<double>(m_data[pos + 2 * j])
                         : m_xmin + static_cast<double>(j) * m_xstep;
        };
        auto yAt = [&](size_t j) {
            return static_cast<double>(pairs ? m_data[pos + 2 * j + 1] : m_data[pos + j]);
        };
        for (size_t j = 1; n >= 2 && j < n; ++j) {
            const double x1 = xAt(j - 1), x2 = xAt(j), y1 = yAt(j - 1), y2 = yAt(j);
            if (!(x >= std::min(x1, x2) && x <= std::max(x1, x2)))
                continue;
            const double t = x2 == x1 ? y1 : y1 + (y2 - y1) * (x - x1) / (x2 - x1);
            const double dist = (y - t) * (y - t);
            if (!std::isfinite(dist) || (found && !(dist < best)))
                continue;
            found = true;
            best = dist;
            const bool left = std::fabs(x - x1) < std::fabs(x2 - x);
            px = left ? x1 : x2;
            py = left ? y1 : y2;
            curve = static_cast<int>(PairedMarkers() ? c / 2 : c);
        }
        pos += (pairs ? 2 : 1) * n;
    }
    const double range = static_cast<double>(m_ymax) - m_ymin;
    if (!found || range == 0)
        return false;
    return std::sqrt(best) / range * m_plotRect.height() < 20;
}

QString CDgmCtrl::TipText(QPoint mouse) const
{
    double x = 0, y = 0, px = 0, py = 0;
    int curve = 0;
    if (!HitTest(mouse, x, y) || !FindNearestPoint(x, y, px, py, curve))
        return {};
    CDgmOwner* owner = dynamic_cast<CDgmOwner*>(m_owner);
    if (!owner)
        return {};
    return FormatTip(owner->DgmPointTipFormat(*this, curve), px, py);
}

void CDgmCtrl::HideTip()
{
    if (!m_tipShown)
        return;
    QToolTip::hideText();
    m_tipShown = false;
    update();
}

bool CDgmCtrl::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = TipText(help->pos());
        double x = 0, y = 0, px = 0, py = 0;
        int curve = 0;
        if (!text.isEmpty() && HitTest(help->pos(), x, y) && FindNearestPoint(x, y, px, py, curve)) {
            QToolTip::showText(help->globalPos(), text, this, m_plotRect, 30000);
            m_tipPoint = QPointF(px, py);
            m_tipShown = true;
            update();
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void CDgmCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (pos != m_lastMouse) {
        m_lastMouse = pos;
        HideTip();
    }
    QWidget::mouseMoveEvent(event);
}

void CDgmCtrl::mousePressEvent(QMouseEvent* event)
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void CDgmCtrl::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    m_focus = true;
    repaint();
}

void CDgmCtrl::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    m_focus = false;
    repaint();
}

void CDgmCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    QMetaObject::invokeMethod(this, [this] { CopyToClipboard(); }, Qt::QueuedConnection);
    QWidget::mouseDoubleClickEvent(event);
}
