// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drag/edgescroll.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

namespace {

// -1 toward the low edge, 1 toward the high one, where the bar can still go that way.
int towards(int at, int low, int high, const QScrollBar *bar)
{
    // Both limits take in positions beyond the view. For a view from 0 to 199 with a margin of 16,
    // positions below 16 give -1 and those above 183 give 1; where a narrow view satisfies both,
    // the low edge is tried first.
    if (at < low + EdgeScroll::margin() && bar->value() > bar->minimum())
        return -1;
    if (at > high - EdgeScroll::margin() && bar->value() < bar->maximum())
        return 1;
    return 0;
}

} // namespace

EdgeScroll::EdgeScroll(Scrolled scrolled, QObject *parent)
    : QObject(parent)
    , m_scrolled(std::move(scrolled))
    , m_timer(this)
{
    m_timer.setInterval(interval());
    connect(&m_timer, &QTimer::timeout, this, &EdgeScroll::step);
}

void EdgeScroll::follow(QWidget *window, QPoint pos)
{
    m_window = window;
    m_area = qobject_cast<QAbstractScrollArea *>(window);
    m_pos = pos;
    // A running timer is left alone, since restarting it on each call would keep putting off the
    // next step.
    if (direction().isNull())
        stop();
    else if (!m_timer.isActive())
        m_timer.start();
}

void EdgeScroll::stop()
{
    m_timer.stop();
    // The next scroll starts again at one pixel a step.
    m_speed = 0;
}

QPoint EdgeScroll::direction() const
{
    if (!m_area || !m_window)
        return {};
    const QWidget *viewport = m_area->viewport();
    // The viewport is mapped into the window's coordinates because m_pos is given in those.
    const QRect view(viewport->mapTo(m_window, QPoint(0, 0)), viewport->size());
    return {towards(m_pos.x(), view.left(), view.right(), m_area->horizontalScrollBar()),
        towards(m_pos.y(), view.top(), view.bottom(), m_area->verticalScrollBar())};
}

void EdgeScroll::step()
{
    const QPoint way = direction();
    if (way.isNull()) {
        stop();
        return;
    }
    QScrollBar *horizontal = m_area->horizontalScrollBar();
    QScrollBar *vertical = m_area->verticalScrollBar();
    // Successive steps move 1, 2, 3 pixels and so on, up to the larger page step of the two bars;
    // setValue() keeps the bar within its range.
    m_speed = std::min(m_speed + 1, std::max(horizontal->pageStep(), vertical->pageStep()));
    horizontal->setValue(horizontal->value() + way.x() * m_speed);
    vertical->setValue(vertical->value() + way.y() * m_speed);
    // The callback may destroy the window or change what is followed, so a guarded copy is tested
    // afterwards and the direction is worked out again.
    const QPointer<QWidget> window = m_window;
    m_scrolled(window, m_pos);
    if (!window || direction().isNull())
        stop();
}
