// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/shapes.h"

#include "core/drawings.h"

#include <QPainter>
#include <QPolygon>

namespace Shapes {

namespace {

// Aliased painting leaves out the last pixel of some edges of a polygon; the corners are drawn
// again on their own, so that every corner pixel is there.
void drawCornered(QPainter &painter, const QPolygon &corners)
{
    painter.drawPolygon(corners);
    painter.drawPoints(corners);
}

} // namespace

std::optional<Kind> kindForCode(QStringView code)
{
    for (const ShapeKind &k : kinds)
        if (code == QStringView(k.code))
            return k.kind;
    return std::nullopt;
}

void paint(QPainter &painter, Kind k)
{
    const ShapeKind &shape = kind(k);
    painter.save();
    // The outline is one bitmap pixel wide whatever the scale and runs through the pixels named
    // below. Aliased painting draws a point into the pixel right of and below it, smooth painting
    // around it: there the outline is moved onto the pixels' centres.
    painter.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(shape.fill);
    if (painter.testRenderHint(QPainter::Antialiasing))
        painter.translate(0.5, 0.5);
    switch (shape.shape) {
    case Shape::Rhombus:
        drawCornered(painter, {{32, 0}, {0, 32}, {32, 64}, {63, 32}});
        break;
    case Shape::Circle:
        painter.drawEllipse(QRectF(QPointF(0, 2), QPointF(63, 64)));
        break;
    case Shape::Square:
        painter.drawRect(QRectF(QPointF(7, 8), QPointF(58, 59)));
        break;
    case Shape::Triangle:
        drawCornered(painter, {{2, 52}, {61, 52}, {31, 4}});
        break;
    }
    painter.restore();
}

QImage bitmap(Kind kind, qreal devicePixelRatio)
{
    const int side = qRound(bitmapSize * devicePixelRatio);
    QImage image(side, side, QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::white);
    QPainter painter(&image);
    Drawings::fitToRatio(painter);
    paint(painter, kind);
    painter.end();
    return image;
}

} // namespace Shapes
