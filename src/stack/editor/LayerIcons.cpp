/*
 * Paints a 13-by-13 picture for each layer type on a transparent pixmap and hands it out as an
 * icon. Draw holds the shapes; LayerTypeIcon looks the picture up in Qt's global pixmap cache,
 * under a key built from the type number, and paints it only when the cache has none.
 */
#include "stack/editor/LayerIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <cmath>

#include "model/LayerData.h"

namespace stack {

namespace {

constexpr int kSize = 13;
const QColor kMaterial(70, 110, 200);
const QColor kSecond(220, 160, 40);
const QColor kLine(40, 40, 40);

QPixmap Draw(int type)
{
    QPixmap pm(kSize, kSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // No pen by default, so filled shapes get no outline; the cases that draw lines set their own
    // pen.
    p.setPen(Qt::NoPen);
    // Rows 4 to 8: the thin film's layer. The ellipse and patch cases widen it by 2 pixels each
    // way, to rows 2 to 10.
    const QRectF band(0, 4, kSize, 5);
    switch (type) {
    case CLayerData::ltThinFilm:
        p.fillRect(band, kMaterial);
        break;
    case CLayerData::ltRFPolygon:
    case CLayerData::ltSlicingPolygon: {
        // A base strip on rows 9 to 11 that the trapezoid or the staircase stands on.
        p.fillRect(QRectF(0, 9, kSize, 3), kMaterial);
        if (type == CLayerData::ltRFPolygon) {
            const QPointF trapezoid[] = {{1, 9}, {4, 3}, {9, 3}, {12, 9}};
            p.setBrush(kMaterial);
            p.drawPolygon(trapezoid, 4);
        } else {
            // The profile cut into slices: a staircase.
            p.fillRect(QRectF(2, 7, 9, 2), kMaterial);
            p.fillRect(QRectF(3, 5, 7, 2), kMaterial);
            p.fillRect(QRectF(4, 3, 5, 2), kMaterial);
        }
        break;
    }
    case CLayerData::ltRFSinus:
    case CLayerData::ltSlicingFourier: {
        QPainterPath wave;
        wave.moveTo(0, kSize - 1);
        for (int x = 0; x <= kSize; ++x)
            wave.lineTo(x, 6.5 - 3.5 * std::sin(x * 2 * M_PI / kSize));
        wave.lineTo(kSize, kSize - 1);
        wave.closeSubpath();
        p.setBrush(kMaterial);
        p.drawPath(wave);
        if (type == CLayerData::ltSlicingFourier) {
            // White lines at y 5 and 8 cut the wave into three slices.
            p.setPen(QPen(Qt::white, 1));
            for (int y : {5, 8})
                p.drawLine(0, y, kSize, y);
        }
        break;
    }
    case CLayerData::ltRCWADiscrete:
        // Material bars 2 pixels wide at x 0, 4, 8 and 12, with a bar of the second colour in the
        // gap at x 2.
        for (int x = 0; x < kSize; x += 4)
            p.fillRect(QRectF(x, 3, 2, 7), kMaterial);
        p.fillRect(QRectF(2, 3, 2, 7), kSecond);
        break;
    case CLayerData::ltRCWAGradient: {
        QLinearGradient g(0, 0, kSize, 0);
        g.setColorAt(0, kMaterial);
        g.setColorAt(1, kSecond);
        p.fillRect(QRectF(0, 3, kSize, 7), g);
        break;
    }
    case CLayerData::ltSequence:
    case CLayerData::ltMultiSlice:
        // Four stripes 2 pixels high at y 1, 4, 7 and 10 in alternating colours. The sequence's
        // span the full width; the multi-slice's lose a pixel on each side per stripe (13, 11, 9,
        // 7) and taper downward.
        for (int i = 0; i < 4; ++i)
            p.fillRect(QRectF(type == CLayerData::ltSequence ? 0 : i, 1 + 3 * i,
                              type == CLayerData::ltSequence ? kSize : kSize - 2 * i, 2),
                       i % 2 ? kSecond : kMaterial);
        break;
    case CLayerData::ltEllipse:
        p.fillRect(band.adjusted(0, -2, 0, 2), kMaterial);
        p.setBrush(kSecond);
        p.drawEllipse(QRectF(2, 3, 9, 7));
        break;
    case CLayerData::ltPatch:
        p.fillRect(band.adjusted(0, -2, 0, 2), kMaterial);
        p.fillRect(QRectF(2, 3, 4, 3), kSecond);
        p.fillRect(QRectF(7, 7, 4, 3), kSecond);
        break;
    case CLayerData::ltFill2D:
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                p.fillRect(QRectF(1 + 4 * x, 1 + 4 * y, 3, 3), (x + y) % 2 ? kSecond : kMaterial);
        break;
    case CLayerData::ltCone3D: {
        const QPointF cone[] = {{1, 11}, {6.5, 1}, {12, 11}};
        p.setBrush(kMaterial);
        p.drawPolygon(cone, 3);
        break;
    }
    case CLayerData::ltCParallel: {
        p.setPen(QPen(kMaterial, 2));
        QPainterPath upper, lower;
        for (int x = 0; x <= kSize; ++x) {
            const double y = 2 * std::sin(x * 2 * M_PI / kSize);
            x ? upper.lineTo(x, 4 + y) : upper.moveTo(x, 4 + y);
            x ? lower.lineTo(x, 9 + y) : lower.moveTo(x, 9 + y);
        }
        p.setBrush(Qt::NoBrush);
        p.drawPath(upper);
        p.drawPath(lower);
        break;
    }
    default:
        p.setPen(kLine);
        // The half-pixel offset puts the 1-pixel outline on whole pixels.
        p.drawRect(QRectF(0.5, 0.5, kSize - 1, kSize - 1));
        break;
    }
    return pm;
}

}  // namespace

QIcon LayerTypeIcon(int layerType)
{
    // Each type's picture is drawn once and shared by every row of that type: a stack of many
    // thousand layers would otherwise paint and keep one of its own per row.
    const QString key = QStringLiteral("talven-layer-type-%1").arg(layerType);
    QPixmap picture;
    // The cache may drop entries when it is full; a miss just repaints the picture and stores it
    // again.
    if (!QPixmapCache::find(key, &picture)) {
        picture = Draw(layerType);
        QPixmapCache::insert(key, picture);
    }
    return QIcon(picture);
}

}  // namespace stack
