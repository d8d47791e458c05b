// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a shape of the finger-zone task stands for, with nothing of its picture: the finger and the
// hand it marks, and the figure it is drawn as.
namespace Shapes {

enum class Shape { Rhombus, Circle, Square, Triangle };
enum class Hand { Left, Right };
enum class Finger { Index, Middle, Ring, Little };

// The fingers numbered as they lie over the keyboard, from left to right: the left hand's little
// finger 1 to its index finger 4, the right hand's index finger 5 to its little finger 8. A digit
// typed chooses its finger's shape, and the zones of the keys follow the same order.
constexpr int number(Hand hand, Finger finger)
{
    const int fromIndex = int(finger); // 0 for the index finger to 3 for the little one
    return hand == Hand::Left ? 4 - fromIndex : 5 + fromIndex;
}

static_assert(number(Hand::Left, Finger::Little) == 1 && number(Hand::Left, Finger::Index) == 4
        && number(Hand::Right, Finger::Index) == 5 && number(Hand::Right, Finger::Little) == 8,
    "the fingers are numbered from the left hand's little finger to the right hand's");

} // namespace Shapes
