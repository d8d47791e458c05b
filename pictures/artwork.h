// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/shapes.h"

#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QSize>

#include <array>

class QPainter;

// The drawings behind the program's pictures and icons, as vector painting. Each one paints in
// its own logical coordinates, from (0, 0) to its size; the painter's transform places and scales
// it, so one drawing serves every device pixel ratio, every icon size and the scalable icon.
namespace Artwork {

inline constexpr QSize backgroundSize(898, 535);
inline constexpr QSize handsSize(337, 153);
// The hands picture is shown squeezed to this size; it is drawn stretched by the inverse, so
// that on screen its circles are round and its squares square.
inline constexpr QSize handsShownSize(337, 137);
inline constexpr QSize windowIconSize(64, 64);
inline constexpr QSize applicationIconSize(32, 32);

// Opaque: covers all of its size.
void paintBackground(QPainter &painter);

// A letter's outline as the background's letters are drawn, rim and all: the edges of the area
// the font's contours fill, with none inside it. A font may build a letter of strokes whose
// contours overlap (Б as a stem and a bowl, in Cantarell 0.311, a variable font), and a rim drawn
// along them would cross the letter.
QPainterPath letterOutline(const QPainterPath &contours);

// Paints the hands only; the white ground is the caller's.
void paintHands(QPainter &painter);

// Where the hands picture shows a kind's shape, in the picture's coordinates: the box the shape's
// bitmap square is mapped onto, above the fingertip of the kind's finger.
QRectF handsShapeBox(Shapes::Kind kind);

// Both icons leave everything around the drawing transparent. They use neither clipping nor
// text, so that they keep their look when painted into an SVG.
void paintWindowIcon(QPainter &painter);
void paintApplicationIcon(QPainter &painter);

using Painting = void (*)(QPainter &);

// The background as the windows show it: the painting on white, for a device pixel ratio.
QImage renderBackground(qreal devicePixelRatio);

// An icon's painting of the given logical size, drawn into pixels (device pixels) for the ratio
// it is shown at.
QImage renderIcon(Painting paint, QSize size, QSize pixels, qreal devicePixelRatio);

// The sizes an icon of the given size offers: its own, and the title bar's and task bar's smaller
// ones.
QList<QSize> iconSizes(QSize size);

// The ratios of the usual desktop scales (100 %, 125 %, 150 % and 200 %), for which the background
// and the window icon are drawn once, when the program is built, and shipped in it: the first
// window opens with them without painting them.
inline constexpr std::array shippedRatios {1.0, 1.25, 1.5, 2.0};

} // namespace Artwork
