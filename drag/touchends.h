// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

class QTouchEvent;

// Whether the finger that carries a piece lifted, or the system took its touch away. A Wayland
// compositor that takes the touches for a gesture of its own (KWin does at a third finger) tells a
// program on Xwayland nothing of that: Xwayland ends every touch it holds, one after the other at
// one moment, as if the fingers all lifted at once. A lone finger's touch taken away so cannot be
// told from a lift; one that ends at the moment another finger's did is taken for such a cancel,
// since no two fingers of a hand lift within a few milliseconds. Xwayland reads the clock for
// each end it sends, and between two of them it may have passed to the next millisecond.
class TouchEnds
{
public:
    // Each touch event the program gets, once.
    void note(const QTouchEvent *event);
    // Whether the first finger of the touches now ending ended at the moment another one did.
    bool cancelled() const { return m_cancelled; }

private:
    static constexpr qint64 sameMoment = 2; // ends this many ms apart, or fewer, are at one moment
    int m_first = -1;
    qint64 m_otherEnded = -1; // when another finger's touch last ended, in ms
    bool m_cancelled = false;
};
