#ifndef SHARPPICTURE_H
#define SHARPPICTURE_H

#include <QPixmap>
#include <QSizeF>
#include <QString>

// A plot picture for screens that scale: "name.png" may have a companion
// "name@2x.png" drawn at twice its size, Qt's convention, which a pixmap
// loaded by name does not look for. On a screen that scales by 2 the plain
// picture is doubled pixel by pixel, its letter smeared; the companion shows
// pixel for pixel.
namespace SharpPicture {

// The companion where the device pixel ratio is above 1 and there is one,
// with a ratio of 2, else the picture itself.
QPixmap load(const QString &path, qreal devicePixelRatio);

// The size the picture covers, in the plot's pixels.
QSizeF size(const QPixmap &picture);

} // namespace SharpPicture

#endif // SHARPPICTURE_H
