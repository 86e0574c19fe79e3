#pragma once
// Renders of dialogs and charts for a person to look at: saved as build/screens/<name>.png.

#include <QImage>
#include <QString>
#include <QWidget>

namespace support {

// The file a render of that name is saved to; the folder is made when missing.
QString ScreenPath(const QString& name);

// Grabs the widget as it is, saves it as <name>.png under the screens folder and checks that
// the picture is not blank (more than a few colours). Returns the picture.
QImage SaveRender(QWidget& widget, const QString& name);

// Saves a picture made otherwise (a chart painted into an image) the same way, unchecked.
void SaveImage(const QImage& image, const QString& name);

}  // namespace support
