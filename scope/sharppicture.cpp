/*
 * Loads a picture, preferring its "@2x" companion on scaling screens, and gives its size in plot
 * pixels.
 */
#include "sharppicture.h"

#include <QFileInfo>

QPixmap SharpPicture::load(const QString &path, qreal devicePixelRatio)
{
    if (devicePixelRatio > 1) {
        const QFileInfo info(path);
        const QString companion = info.path() + '/' + info.completeBaseName() + QStringLiteral("@2x.")
                                  + info.suffix();
        QPixmap doubled(companion);
        if (!doubled.isNull()) {
            doubled.setDevicePixelRatio(2);
            return doubled;
        }
    }
    return QPixmap(path);
}

QSizeF SharpPicture::size(const QPixmap &picture)
{
    // A 200×100 companion covers 100×50.
    return QSizeF(picture.size()) / picture.devicePixelRatio();
}
