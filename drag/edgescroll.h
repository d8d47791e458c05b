// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <functional>

class QAbstractScrollArea;
class QWidget;

// Scrolls a window toward the edge a drag is held at, as Qt's item views do: while the pointer
// stays within margin() of an edge of a scrolling window's view, or beyond that edge, and the view
// can go further that way, it steps that way every interval(), a pixel faster each step up to a
// page a step. Only windows that are scroll areas themselves scroll. No timer runs but while the
// drag is held there.
class EdgeScroll : public QObject
{
    Q_OBJECT

public:
    // Told after every step, with where the pointer is, so that what lies under it is found again.
    using Scrolled = std::function<void(QWidget *window, QPoint pos)>;

    explicit EdgeScroll(Scrolled scrolled, QObject *parent = nullptr);

    // The drag is held at pos, in window's coordinates; window nullptr: over none of the program's.
    void follow(QWidget *window, QPoint pos);
    // The drag is over or has gone where it does not scroll.
    void stop();

    static constexpr int margin() { return 16; }
    static constexpr int interval() { return 50; }

private:
    // The way the view goes, -1, 0 or 1 on each axis; null where it stays.
    QPoint direction() const;
    void step();

    Scrolled m_scrolled;
    QTimer m_timer;
    QPointer<QWidget> m_window;
    QPointer<QAbstractScrollArea> m_area;
    QPoint m_pos;
    int m_speed = 0;
};
