#include "views/DiffractionOverlay.h"

#include <QFile>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>

#include "board/files/DiffractionAngles.h"
#include "model/TextFile.h"
#include "platform/MessageBox.h"
#include "platform/SafeFile.h"
#include "views/DgmCtrl.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr float kHeadRatio = 0.2f;

// A pixel offset of a length along an angle, truncated toward zero.
int Offset(double length, double f)
{
    const double v = length * f;
    return static_cast<int>(std::clamp(v, -1e7, 1e7));
}

// A direction in the picture's plane: the unit vector along its parts across the picture
// (x, or y) and in z. A direction across the plane shows as the vertical.
struct InPlane {
    double x, z;
};
InPlane Unit(double across, double z)
{
    const double norm = std::hypot(across, z);
    if (!(norm > 0))
        return {0, 1};
    return {across / norm, z / norm};
}

// A direction given by polar angle and azimuth (degrees) as it shows in the x-z plane, or in
// the y-z plane with alongY; side replaces the sign of the azimuth's sine (0: keep it).
InPlane Projected(float theta, float phi, bool alongY, int side = 0)
{
    const double t = theta * kRadiansPerDegree, f = phi * kRadiansPerDegree;
    double across = alongY ? std::sin(f) : std::cos(f);
    if (alongY && side != 0)
        across = side * std::fabs(across);
    return Unit(std::sin(t) * across, std::cos(t));
}

// The order number a row's float gives, when it is a whole number an int holds.
bool OrderNumber(float value, int* order)
{
    const double v = value;
    if (!(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) ||
        v != std::floor(v))
        return false;
    *order = static_cast<int>(v);
    return true;
}

int Sign(float v)
{
    return (v > 0.0f) - (v < 0.0f);
}

// Charts that have shown the note about a missing report since it was last found.
std::vector<const CDgmCtrl*>& NotedCharts()
{
    static std::vector<const CDgmCtrl*> charts;
    return charts;
}

bool Noted(const CDgmCtrl& chart)
{
    const auto& noted = NotedCharts();
    return std::find(noted.begin(), noted.end(), &chart) != noted.end();
}

void Forget(const CDgmCtrl& chart)
{
    auto& noted = NotedCharts();
    noted.erase(std::remove(noted.begin(), noted.end(), &chart), noted.end());
}

// The note is shown after the paint: a modal box inside a paint would paint the chart again
// underneath it and come back without end.
void NoteMissingReport(const CDgmCtrl& chart)
{
    if (Noted(chart))
        return;
    NotedCharts().push_back(&chart);
    QObject::connect(&chart, &QObject::destroyed, [&chart] { Forget(chart); });
    // The chart as context: a chart closed before the note is due shows none.
    QTimer::singleShot(0, &chart, [c = &chart] {
        platform::WarningBox(c->window(),
                             QStringLiteral("Cannot Find Diffraction Angle File - Generate First"),
                             QStringLiteral("Note"), platform::MB_OKCANCEL);
    });
}

DiffractionOverlaySource& InstalledSource()
{
    static DiffractionOverlaySource source;
    return source;
}

}  // namespace

OverlayReport ReadOverlayAngles(const QString& path, OverlayAngles* angles)
{
    // Opened first on its own, so that a missing report gives the overlay's note and not the
    // text file's message.
    if (!platform::IsReadableFile(path))
        return OverlayReport::Missing;
    const CTextFile report(path, CTextFile::modeRead);
    QString title;
    if (!report.ReadValue(0, valString, &title) || title != QLatin1String("Diffraction Angles"))
        return OverlayReport::Foreign;

    // The 2D layout has three more head lines and two order numbers per row.
    QString header;
    const bool twoD = report.ReadValue(11, valString, &header) &&
                      header == QLatin1String("Order_x\tOrder_y\tTheta\tPhi");
    angles->theta = 0;
    angles->phi = 0;
    angles->orders.clear();
    // The head as the board writes it: the pitches (and zeta), the incidence, the wavelength
    // and the superstrate's index; from them the side of each order.
    board::GratingIncidence in;
    board::GratingMedia media;
    in.method = twoD ? model::Method::TwoD : model::Method::Conical1D;
    report.ReadValue(2, valFloat, &media.period);
    if (twoD) {
        report.ReadValue(3, valFloat, &media.periodY);
        report.ReadValue(4, valFloat, &media.zeta);
    }
    report.ReadValue(twoD ? 5 : 3, valFloat, &angles->theta);
    report.ReadValue(twoD ? 6 : 4, valFloat, &angles->phi);
    report.ReadValue(twoD ? 7 : 5, valFloat, &in.wavelength);
    report.ReadValue(twoD ? 10 : 8, valFloat, &media.nSuper);
    in.theta = angles->theta;
    in.phi = angles->phi;
    for (int line = twoD ? 12 : 10;; ++line) {
        float row[4];
        if (!report.ReadValue(line, twoD ? valFloat4 : valFloat3, row))
            break;
        // An order is a whole number; a row whose order is none (an edited report may hold
        // anything) ends the rows like any other row that does not fit.
        int mx = 0, my = 0;
        if (!OrderNumber(row[0], &mx) || (twoD && !OrderNumber(row[1], &my)))
            break;
        OverlayAngles::Order order = twoD ? OverlayAngles::Order{row[2], row[3]}
                                          : OverlayAngles::Order{row[1], row[2]};
        order.ySide = Sign(board::OrderDirectionY(in, media, mx, my));
        angles->orders.push_back(order);
    }
    return OverlayReport::Read;
}

std::vector<OverlayArrow> OverlayArrows(const OverlayAngles& angles, float ymin, float ymax,
                                        float originY, int w, int h, bool alongY)
{
    const int top = -h, bottom = 1;
    const double a = static_cast<double>(top - bottom) * std::fabs(static_cast<double>(ymin)) /
                     (static_cast<double>(ymax) - ymin);
    double row = a + (top - a) * static_cast<double>(originY) / ymax;
    // A range without height gives no row: the arrows then start at the bottom edge.
    if (!std::isfinite(row))
        row = 0;
    const int y0 = static_cast<int>(std::clamp(row, -1e7, 1e7));
    const int x0 = (w + 1) / 2;
    const double length = std::abs(top - y0);

    std::vector<OverlayArrow> arrows;
    arrows.reserve(angles.orders.size() + 1);
    const InPlane incident = Projected(angles.theta, angles.phi, alongY);
    arrows.push_back({QPoint(x0 - Offset(length, incident.x), y0 - Offset(length, incident.z)),
                      QPoint(x0, y0), kIncidentArrowColor});
    for (const OverlayAngles::Order& o : angles.orders) {
        // Orders leaving toward negative x (an azimuth between 90 and 270 degrees) lean left;
        // across the y-z plane, those leaving toward negative y.
        const InPlane order = Projected(o.theta, o.phi, alongY, o.ySide);
        arrows.push_back({QPoint(x0, y0),
                          QPoint(x0 + Offset(length, order.x), y0 - Offset(length, order.z)),
                          kOrderArrowColor});
    }
    return arrows;
}

std::array<QPoint, 3> ArrowHead(QPoint start, QPoint end, float ratio)
{
    const int fx = static_cast<int>(static_cast<float>(end.x() - start.x()) * ratio);
    const int fy = static_cast<int>(static_cast<float>(end.y() - start.y()) * ratio);
    const int bx = end.x() - fx, by = end.y() - fy;
    const int hx = static_cast<int>(static_cast<float>(-fx) * ratio);
    const int hy = static_cast<int>(static_cast<float>(fy) * ratio);
    return {end, QPoint(bx + hy, by + hx), QPoint(bx - hy, by - hx)};
}

void DrawArrow(QPainter& painter, int x1, int y1, int x2, int y2, bool head, float ratio,
               platform::COLORREF color)
{
    const QPen previous = painter.pen();
    painter.setPen(QPen(platform::ToQColor(color), 1, Qt::SolidLine));
    painter.drawLine(x1, y1, x2, y2);
    if (head) {
        const std::array<QPoint, 3> h = ArrowHead(QPoint(x1, y1), QPoint(x2, y2), ratio);
        const QPoint outline[4] = {h[0], h[1], h[2], h[0]};
        painter.drawPolyline(outline, 4);
    }
    painter.setPen(previous);
}

void PaintDiffractionOverlay(QPainter& painter, const CDgmCtrl& chart, int w, int h,
                             const DiffractionOverlaySource& source)
{
    if (!(chart.Flags() & (DGF_RECTANGLES | DGF_ELLIPSES)))
        return;
    if (!source.showOrders || !source.showOrders() || !source.reportPath)
        return;
    OverlayAngles angles;
    switch (ReadOverlayAngles(source.reportPath(), &angles)) {
    case OverlayReport::Missing:
        NoteMissingReport(chart);
        return;
    case OverlayReport::Foreign:
        return;
    case OverlayReport::Read:
        Forget(chart);
        break;
    }
    for (const OverlayArrow& arrow :
         OverlayArrows(angles, chart.YMin(), chart.YMax(), chart.ArrowOriginY(), w, h,
                       chart.ArrowsAlongY()))
        DrawArrow(painter, arrow.from.x(), arrow.from.y(), arrow.to.x(), arrow.to.y(), true,
                  kHeadRatio, arrow.color);
}

void InstallDiffractionOverlay(DiffractionOverlaySource source)
{
    InstalledSource() = std::move(source);
    CDgmCtrl::SetItemOverlay([](QPainter& painter, const CDgmCtrl& chart, int w, int h, int) {
        PaintDiffractionOverlay(painter, chart, w, h, InstalledSource());
    });
}

DiffractionOverlaySource BoardOverlaySource(BoardContextSource currentBoard)
{
    DiffractionOverlaySource source;
    source.showOrders = [currentBoard] {
        const std::optional<board::BoardContext> c = currentBoard ? currentBoard() : std::nullopt;
        return c && c->Params().m_bShowOrders;
    };
    source.reportPath = [currentBoard] {
        const std::optional<board::BoardContext> c = currentBoard ? currentBoard() : std::nullopt;
        return c ? c->folders.install + QLatin1Char('/') + board::kDiffractionReportName
                 : QString();
    };
    return source;
}
