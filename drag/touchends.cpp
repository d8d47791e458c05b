// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drag/touchends.h"

#include <QTouchEvent>

void TouchEnds::note(const QTouchEvent *event)
{
    // Qt makes the mouse's events of the first finger of a touch, the one that drags.
    if (event->type() == QEvent::TouchBegin) {
        m_first = event->points().isEmpty() ? -1 : event->points().constFirst().id();
        m_otherEnded = -1;
        m_cancelled = false;
    }
    const qint64 now = qint64(event->timestamp());
    for (const QEventPoint &point : event->points()) {
        if (point.state() != QEventPoint::Released)
            continue;
        if (point.id() == m_first)
            m_cancelled = m_otherEnded >= 0 && now - m_otherEnded <= sameMoment;
        else
            m_otherEnded = now;
    }
}
