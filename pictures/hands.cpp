// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pictures/artwork.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>

namespace Artwork {

namespace {

// The hands are drawn in the coordinates they are shown in (handsShownSize) and stretched into
// the picture; the right hand is the left one mirrored.
constexpr qreal stretch = qreal(handsSize.height()) / handsShownSize.height();
constexpr qreal mirror = handsShownSize.width();

// The shapes stand this big above the fingertips, on screen.
constexpr qreal shapeSide = 30;
constexpr qreal shapeGap = 3;

struct Digit
{
    QPointF tip; // the centre of the rounded tip
    QPointF base; // hidden in the palm
    qreal tipWidth;
    qreal baseWidth;
};

// The left hand from its back, fingers up, its thumb turned to the right, towards the other
// hand. The fingers spread a little, so that their shapes stand clear of each other.
constexpr Digit little {{30, 72}, {48, 108}, 14, 16};
constexpr Digit ring {{62, 52}, {66, 100}, 15.5, 17.5};
constexpr Digit middle {{94, 45}, {88, 98}, 16, 18};
constexpr Digit index {{126, 56}, {108, 100}, 15.5, 17.5};
constexpr Digit thumb {{144, 96}, {108, 126}, 17, 21};

constexpr const Digit &finger(Shapes::Finger finger)
{
    switch (finger) {
    case Shapes::Finger::Little:
        return little;
    case Shapes::Finger::Ring:
        return ring;
    case Shapes::Finger::Middle:
        return middle;
    case Shapes::Finger::Index:
        break;
    }
    return index;
}

const QColor skin(0xFF, 0xD8, 0xBC);
const QColor skinShade(0xF5, 0xBC, 0x98);
const QColor rim(0xB9, 0x7A, 0x5C);
const QColor crease(0xD9, 0x96, 0x78);
const QColor nail(0xFF, 0xEC, 0xE4);
const QColor nailRim(0xE2, 0xA4, 0x92);
const QColor sleeve(0x4F, 0x86, 0xD9);
const QColor sleeveRib(0x3C, 0x6D, 0xBE);

// A frame with the digit's tip at the origin and the digit running down the y axis to its base.
QTransform digitFrame(const Digit &digit)
{
    const QPointF along = digit.base - digit.tip;
    QTransform frame;
    frame.translate(digit.tip.x(), digit.tip.y());
    frame.rotateRadians(std::atan2(-along.x(), along.y()));
    return frame;
}

qreal length(const Digit &digit)
{
    return QLineF(digit.tip, digit.base).length();
}

QPainterPath digitOutline(const Digit &digit)
{
    const qreal tip = digit.tipWidth / 2;
    const qreal base = digit.baseWidth / 2;
    const qreal l = length(digit);
    QPainterPath path;
    path.moveTo(-tip, 0);
    path.arcTo(QRectF(-tip, -tip, 2 * tip, 2 * tip), 180, -180);
    path.cubicTo(tip, l * 0.5, base, l * 0.7, base, l);
    path.lineTo(-base, l);
    path.cubicTo(-base, l * 0.7, -tip, l * 0.5, -tip, 0);
    path.closeSubpath();
    return digitFrame(digit).map(path);
}

QPainterPath palmOutline()
{
    QPainterPath path;
    path.moveTo(56, 140);
    path.cubicTo(52, 128, 40, 118, 40, 104);
    path.cubicTo(40, 94, 60, 90, 84, 90);
    path.cubicTo(104, 90, 122, 94, 122, 106);
    path.cubicTo(122, 118, 112, 128, 110, 140);
    path.closeSubpath();
    return path;
}

// A nail near the tip and a crease at the middle joint: what tells a finger seen from its back.
void paintDigitDetails(QPainter &painter, const Digit &digit, bool isThumb)
{
    const qreal l = length(digit);
    const qreal w = digit.tipWidth;
    painter.save();
    painter.setTransform(digitFrame(digit), true);

    const QRectF nailBox(-w * 0.30, -w * 0.32, w * 0.60, isThumb ? w * 0.80 : w * 0.95);
    painter.setPen(QPen(nailRim, 0.8));
    painter.setBrush(nail);
    painter.drawRoundedRect(nailBox, w * 0.28, w * 0.28);

    painter.setPen(QPen(crease, 0.9, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    const qreal joint = isThumb ? l * 0.42 : l * 0.48;
    for (const qreal along : {joint - 1.6, joint + 1.6}) {
        QPainterPath line;
        line.moveTo(-w * 0.22, along);
        line.quadTo(0, along + 1.4, w * 0.22, along);
        painter.drawPath(line);
    }
    painter.restore();
}

void paintSleeve(QPainter &painter)
{
    const QRectF cuff(44, 126, 80, 20);
    painter.setPen(QPen(sleeve.darker(130), 1.2));
    painter.setBrush(sleeve);
    painter.drawRoundedRect(cuff, 6, 6);
    painter.setPen(QPen(sleeveRib, 1.0, Qt::SolidLine, Qt::RoundCap));
    for (qreal x = cuff.left() + 6; x < cuff.right() - 3; x += 5)
        painter.drawLine(QPointF(x, cuff.top() + 3), QPointF(x, cuff.bottom()));
}

void paintLeftHand(QPainter &painter)
{
    const std::array parts = {digitOutline(little), digitOutline(ring), digitOutline(middle),
        digitOutline(index), digitOutline(thumb), palmOutline()};

    // Every part is outlined first and then filled, so that only the outline around the whole
    // hand stays and the parts join without seams.
    painter.setPen(QPen(rim, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    for (const QPainterPath &part : parts)
        painter.drawPath(part);

    QRadialGradient light(QPointF(80, 86), 70);
    light.setColorAt(0.0, skin);
    light.setColorAt(1.0, skinShade);
    painter.setPen(Qt::NoPen);
    painter.setBrush(light);
    for (const QPainterPath &part : parts)
        painter.drawPath(part);

    // Where the thumb leaves the hand.
    painter.setPen(QPen(crease, 1.0, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    QPainterPath fold;
    fold.moveTo(112, 112);
    fold.quadTo(118, 110, 121, 104);
    painter.drawPath(fold);

    for (const Digit *digit : {&little, &ring, &middle, &index})
        paintDigitDetails(painter, *digit, false);
    paintDigitDetails(painter, thumb, true);

    paintSleeve(painter);
}

// The box a shape takes on screen, above the fingertip of its finger.
QRectF shownShapeBox(Shapes::Kind kind)
{
    const Shapes::ShapeKind &shape = Shapes::kind(kind);
    const Digit &digit = finger(shape.finger);
    const qreal x = shape.hand == Shapes::Hand::Left ? digit.tip.x() : mirror - digit.tip.x();
    const qreal bottom = digit.tip.y() - digit.tipWidth / 2 - shapeGap;
    return QRectF(x - shapeSide / 2, bottom - shapeSide, shapeSide, shapeSide);
}

} // namespace

QRectF handsShapeBox(Shapes::Kind kind)
{
    return QTransform::fromScale(1, stretch).mapRect(shownShapeBox(kind));
}

void paintHands(QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(1, stretch);

    paintLeftHand(painter);
    painter.save();
    painter.translate(mirror, 0);
    painter.scale(-1, 1);
    paintLeftHand(painter);
    painter.restore();

    for (const Shapes::ShapeKind &shape : Shapes::kinds) {
        // The bitmap's square maps onto the box, so the shape keeps its place and proportions
        // within it as on the palette.
        const QRectF box = shownShapeBox(shape.kind);
        painter.save();
        painter.translate(box.topLeft());
        painter.scale(box.width() / Shapes::bitmapSize, box.height() / Shapes::bitmapSize);
        Shapes::paint(painter, shape.kind);
        painter.restore();
    }
    painter.restore();
}

} // namespace Artwork
