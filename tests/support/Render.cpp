/*
 * Saves widget grabs and images as PNG files under the build's screens folder, with each save
 * checked by a test expectation.
 */
#include "support/Render.h"

#include <QDir>
#include <QSet>
#include <gtest/gtest.h>

namespace support {

QString ScreenPath(const QString& name)
{
    const QString folder = QStringLiteral(TALVEN_BUILD_DIR "/screens");
    // mkpath also returns true when the folder already exists, so it runs on every call.
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

void SaveImage(const QImage& image, const QString& name)
{
    EXPECT_TRUE(image.save(ScreenPath(name + QStringLiteral(".png")))) << name.toStdString();
}

QImage SaveRender(QWidget& widget, const QString& name)
{
    const QImage image = widget.grab().toImage();
    EXPECT_FALSE(image.isNull()) << name.toStdString();
    SaveImage(image, name);
    // Not blank: a dialog shows frames, texts and fields in several colours.
    QSet<QRgb> colours;
    // Every third pixel in each direction is sampled: a 10×10 grab is judged on 16 pixels, and it
    // needs more than three distinct colours.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 3) << name.toStdString() << " looks blank";
    return image;
}

}  // namespace support
