// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "zones/shapes.h"

#include <QRectF>
#include <QSize>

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

// Paints the hands only; the white ground is the caller's.
void paintHands(QPainter &painter);

// Where the hands picture shows a kind's shape, in the picture's coordinates: the box the shape's
// bitmap square is mapped onto, above the fingertip of the kind's finger.
QRectF handsShapeBox(Shapes::Kind kind);

// Both icons leave everything around the drawing transparent. They use neither clipping nor
// text, so that they keep their look when painted into an SVG.
void paintWindowIcon(QPainter &painter);
void paintApplicationIcon(QPainter &painter);

} // namespace Artwork
