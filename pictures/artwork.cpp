// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pictures/artwork.h"

#include "core/drawings.h"

#include <QPainter>

namespace Artwork {

// Rasterises vector paintings for a device pixel ratio, the background opaque and icons on
// transparency, and lists the sizes an icon needs.
QImage renderBackground(qreal devicePixelRatio)
{
    QImage image(backgroundSize * devicePixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::white);
    QPainter painter(&image);
    Drawings::fitToRatio(painter);
    paintBackground(painter);
    return image;
}

QImage renderIcon(Painting paint, QSize size, QSize pixels, qreal devicePixelRatio)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.scale(qreal(pixels.width()) / size.width(), qreal(pixels.height()) / size.height());
        paint(painter);
    }
    // Set only after painting: a ratio already on the image would scale the painter a second time.
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

QList<QSize> iconSizes(QSize size)
{
    QList<QSize> sizes;
    // Only strictly smaller sides, so the icon's own size is not listed twice: 32 gives 16 and 32.
    for (const int side : {16, 32})
        if (side < size.width())
            sizes.append(QSize(side, side));
    sizes.append(size);
    return sizes;
}

} // namespace Artwork
