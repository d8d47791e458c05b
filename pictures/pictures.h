// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/shapes.h"

#include <QIcon>
#include <QImage>

// The program's own pictures and icons, drawn on first use and kept among the program's drawings
// (Drawings) for the rest of the run; the hands, which are shown see-through only, are drawn
// afresh each time they are asked for.
// Pictures come at the size told for them in logical pixels, rendered for the given device pixel
// ratio so that they stay sharp on a dense screen.
namespace Pictures {

// 898×535, opaque: the wash with letters and digits along the edges that both windows lie over.
QImage background(qreal devicePixelRatio = 1.0);

// 337×153 on white, meant to be shown see-through and scaled to 337×137: two hands and above
// their fingertips the shapes of the finger-zone task.
QImage hands(qreal devicePixelRatio = 1.0);

// The kind's picture of the finger-zone task, as Shapes::bitmap draws it: the palette and every
// key marked with the kind show this one image for each ratio.
QImage shape(Shapes::Kind kind, qreal devicePixelRatio = 1.0);

// A blue book with a fountain pen and a bookmark ribbon; 64×64, drawn at any size asked for.
QIcon windowIcon();

// A blue globe resting on an open hand; 32×32, drawn at any size asked for.
QIcon applicationIcon();

} // namespace Pictures
