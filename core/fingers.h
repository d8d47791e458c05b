// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a shape of the finger-zone task stands for, with nothing of its picture: the finger and the
// hand it marks, and the figure it is drawn as.
namespace Shapes {

enum class Shape { Rhombus, Circle, Square, Triangle };
enum class Hand { Left, Right };
enum class Finger { Index, Middle, Ring, Little };

} // namespace Shapes
