// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pictures/artwork.h"

#include <QLineF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>

namespace Artwork {

namespace {

const QColor coverLight(0x4A, 0x8D, 0xF0);
const QColor cover(0x21, 0x5D, 0xC8);
const QColor coverDark(0x14, 0x3C, 0x8C);
const QColor pages(0xFF, 0xF6, 0xE0);
const QColor pagesEdge(0xC9, 0xB8, 0x94);
const QColor ribbon(0xFF, 0x5A, 0x1F);
const QColor ribbonDark(0xC7, 0x3A, 0x0C);
const QColor gold(0xF6, 0xC3, 0x45);
const QColor goldDark(0xB0, 0x80, 0x1A);
const QColor ink(0x12, 0x2A, 0x66);

const QColor skin(0xFF, 0xD8, 0xBC);
const QColor skinShade(0xF0, 0xB4, 0x8E);
const QColor skinRim(0xB9, 0x7A, 0x5C);
const QColor ocean(0x23, 0x78, 0xE0);
const QColor oceanLight(0x7C, 0xC8, 0xFF);
const QColor oceanDeep(0x0E, 0x45, 0xA8);
const QColor land(0x86, 0xD8, 0x6A);
const QColor landRim(0x3F, 0x9A, 0x3A);

QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// The book in its own frame: centred on the origin, its spine on the left.
void paintBook(QPainter &painter)
{
    const QRectF front(-23, -16, 44, 30);

    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(Qt::black, 40));
    painter.drawRoundedRect(front.translated(3.5, 5.5), 4, 4);

    // The back cover and the block of pages, showing below and to the right of the front cover.
    painter.setPen(QPen(coverDark, 1.0));
    painter.setBrush(coverDark);
    painter.drawRoundedRect(front.translated(2.5, 4.5), 4, 4);
    painter.setPen(QPen(pagesEdge, 0.8));
    painter.setBrush(pages);
    painter.drawRoundedRect(front.adjusted(2, 2, 2, 2.5), 2.5, 2.5);
    painter.setPen(QPen(withAlpha(pagesEdge, 150), 0.6));
    for (qreal y : {15.0, 16.2})
        painter.drawLine(QPointF(front.left() + 4, y), QPointF(front.right() + 0.5, y));

    // The ribbon leaves the pages at the bottom edge and ends in a swallow-tail.
    QPainterPath band;
    band.moveTo(7, 10);
    band.lineTo(11.5, 10);
    band.cubicTo(12, 16, 14, 20, 13.5, 25);
    band.lineTo(11.4, 22.6);
    band.lineTo(8.8, 25.2);
    band.cubicTo(9.6, 20, 7.6, 16, 7, 10);
    band.closeSubpath();
    painter.setPen(QPen(ribbonDark, 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(ribbon);
    painter.drawPath(band);

    QLinearGradient shine(front.topLeft(), front.bottomRight());
    shine.setColorAt(0.0, coverLight);
    shine.setColorAt(0.55, cover);
    shine.setColorAt(1.0, coverDark);
    painter.setPen(QPen(coverDark, 1.0));
    painter.setBrush(shine);
    painter.drawRoundedRect(front, 4, 4);

    // The spine's hinge and the title plate.
    painter.setPen(QPen(withAlpha(coverDark, 200), 1.2));
    painter.drawLine(QPointF(front.left() + 6, front.top() + 1.5),
        QPointF(front.left() + 6, front.bottom() - 1.5));
    const QRectF plate(-10, -9, 24, 11);
    painter.setPen(QPen(withAlpha(coverDark, 160), 0.6));
    painter.setBrush(QColor(0xE8, 0xF2, 0xFF));
    painter.drawRoundedRect(plate, 2, 2);
    painter.setPen(QPen(cover, 1.4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(plate.left() + 4, -5.5), QPointF(plate.right() - 4, -5.5));
    painter.drawLine(QPointF(plate.left() + 4, -1.5), QPointF(plate.right() - 9, -1.5));
}

// The pen in its own frame: its nib's point at the origin, its body along the positive x axis.
void paintPen(QPainter &painter)
{
    constexpr qreal length = 50;
    constexpr qreal half = 3.4;

    QPainterPath body;
    body.addRoundedRect(QRectF(13, -half, length - 13, 2 * half), half, half);

    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(Qt::black, 50));
    painter.drawPath(body.translated(1.2, 2.2));

    QPainterPath nib;
    nib.moveTo(0, 0);
    nib.cubicTo(3, -1.2, 7, -2.8, 11, -2.8);
    nib.lineTo(11, 2.8);
    nib.cubicTo(7, 2.8, 3, 1.2, 0, 0);
    nib.closeSubpath();
    painter.setPen(QPen(goldDark, 0.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(gold);
    painter.drawPath(nib);
    painter.setPen(QPen(goldDark, 0.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(1.5, 0), QPointF(7, 0));
    painter.setBrush(goldDark);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(7.6, 0), 0.8, 0.8);

    painter.setPen(QPen(ink, 0.7));
    painter.setBrush(ink);
    painter.drawRoundedRect(QRectF(10.5, -2.9, 4, 5.8), 1, 1);

    QLinearGradient round(0, -half, 0, half);
    round.setColorAt(0.0, coverLight);
    round.setColorAt(0.3, QColor(0x8E, 0xBD, 0xFF));
    round.setColorAt(0.55, cover);
    round.setColorAt(1.0, coverDark);
    painter.setPen(QPen(ink, 0.8));
    painter.setBrush(round);
    painter.drawPath(body);

    // The cap's gold band and clip.
    painter.setPen(QPen(goldDark, 0.5));
    painter.setBrush(gold);
    painter.drawRect(QRectF(30, -half + 0.2, 2.4, 2 * half - 0.4));
    QPainterPath clip;
    clip.moveTo(33, -half - 0.2);
    clip.lineTo(length - 4, -half - 0.9);
    clip.quadTo(length - 2.5, -half - 0.2, length - 3.5, -half + 1.4);
    clip.lineTo(34, -half + 1.2);
    clip.closeSubpath();
    painter.setPen(QPen(goldDark, 0.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(clip);
}

// A capsule from base to tip, as wide as given, with a flat base and a round tip.
QPainterPath digit(QPointF base, QPointF tip, qreal width)
{
    const QLineF axis(base, tip);
    const qreal r = width / 2;
    QPainterPath path;
    path.moveTo(0, -r);
    path.lineTo(axis.length(), -r);
    path.arcTo(QRectF(axis.length() - r, -r, width, width), 90, -180);
    path.lineTo(0, r);
    path.closeSubpath();
    QTransform frame;
    frame.translate(base.x(), base.y());
    frame.rotate(-axis.angle());
    return frame.map(path);
}

// The open hand, palm up, seen from the thumb's side: the fingers reach to the right one behind
// the other, the thumb rises on the left beside the globe.
void paintOpenHand(QPainter &painter)
{
    QLinearGradient light(QPointF(8, 18), QPointF(22, 31));
    light.setColorAt(0.0, skin);
    light.setColorAt(1.0, skinShade);
    const QPen rim(skinRim, 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    struct Finger
    {
        QPointF base;
        QPointF tip;
        qreal width;
    };
    // From the farthest, the little finger, to the nearest, the index finger.
    constexpr Finger fingers[] = {
        {{19.0, 22.6}, {27.6, 19.8}, 3.0},
        {{19.0, 23.8}, {29.0, 21.4}, 3.3},
        {{19.0, 25.0}, {29.8, 23.4}, 3.4},
        {{19.0, 26.4}, {29.2, 25.8}, 3.5},
    };
    painter.setPen(rim);
    painter.setBrush(light);
    for (const Finger &finger : fingers)
        painter.drawPath(digit(finger.base, finger.tip, finger.width));

    QPainterPath palm;
    palm.addEllipse(QPointF(14.5, 24.6), 7.8, 3.6);
    const std::array hand
        = {palm, digit({9.8, 25.2}, {5.4, 17.4}, 4.2), digit({11.0, 26.2}, {1.0, 33.0}, 6.0)};
    // Outlined first and filled after, so that palm, thumb and wrist join without seams.
    painter.setPen(QPen(skinRim, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    for (const QPainterPath &part : hand)
        painter.drawPath(part);
    painter.setPen(Qt::NoPen);
    painter.setBrush(light);
    for (const QPainterPath &part : hand)
        painter.drawPath(part);
}

QPainterPath blob(std::initializer_list<QPointF> points)
{
    // A closed, smooth outline through the points, each edge bent through its midpoints.
    const QList<QPointF> p(points);
    QPainterPath path;
    const auto mid = [&](qsizetype i) { return (p[i % p.size()] + p[(i + 1) % p.size()]) / 2; };
    path.moveTo(mid(0));
    for (qsizetype i = 1; i <= p.size(); ++i)
        path.quadTo(p[i % p.size()], mid(i));
    path.closeSubpath();
    return path;
}

void paintGlobe(QPainter &painter)
{
    const QPointF centre(16.8, 11.6);
    constexpr qreal radius = 10.2;

    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(skinRim, 90));
    painter.drawEllipse(QPointF(centre.x() + 0.5, 22.4), 6.5, 1.3);

    QRadialGradient sea(centre + QPointF(-3.5, -4), radius * 1.5);
    sea.setColorAt(0.0, oceanLight);
    sea.setColorAt(0.45, ocean);
    sea.setColorAt(1.0, oceanDeep);
    painter.setPen(QPen(oceanDeep, 0.8));
    painter.setBrush(sea);
    painter.drawEllipse(centre, radius, radius);

    // Lands kept inside the disc, so they need no clipping.
    painter.setPen(QPen(landRim, 0.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(land);
    painter.drawPath(blob({{10.0, 5.0}, {15.0, 3.4}, {17.2, 6.2}, {14.6, 9.6}, {15.6, 13.2},
        {12.4, 15.4}, {10.6, 11.8}, {8.2, 9.4}}));
    painter.drawPath(
        blob({{19.4, 9.6}, {24.0, 8.0}, {25.8, 11.6}, {23.2, 16.4}, {20.4, 19.2}, {18.8, 15.0}}));
    painter.drawPath(blob({{20.0, 3.4}, {23.2, 3.8}, {22.4, 5.6}, {19.6, 5.4}}));

    // Meridian and parallels, then the light on the glass.
    painter.setPen(QPen(withAlpha(Qt::white, 90), 0.45));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius * 0.45, radius);
    painter.drawLine(centre - QPointF(radius, 0), centre + QPointF(radius, 0));
    for (const qreal dy : {-5.6, 5.6}) {
        const qreal dx = std::sqrt(radius * radius - dy * dy);
        painter.drawLine(centre + QPointF(-dx, dy), centre + QPointF(dx, dy));
    }
    QRadialGradient gleam(centre + QPointF(-4.2, -4.8), 4.5);
    gleam.setColorAt(0.0, withAlpha(Qt::white, 170));
    gleam.setColorAt(1.0, withAlpha(Qt::white, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gleam);
    painter.drawEllipse(centre + QPointF(-4.2, -4.8), 4.5, 4.5);
}

} // namespace

void paintWindowIcon(QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.save();
    painter.translate(30, 34);
    painter.rotate(-16);
    paintBook(painter);
    painter.restore();

    painter.translate(13, 50);
    painter.rotate(-48);
    paintPen(painter);
    painter.restore();
}

void paintApplicationIcon(QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintOpenHand(painter);
    paintGlobe(painter);
    painter.restore();
}

} // namespace Artwork
