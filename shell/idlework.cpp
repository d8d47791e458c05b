// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/idlework.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimerEvent>

IdleWork::IdleWork(QWidget *window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    // Any of the window's widgets may be painted first: Qt skips those that others cover whole.
    qApp->installEventFilter(this);
}

void IdleWork::add(std::function<void()> step)
{
    m_steps.push_back(std::move(step));
    if (m_painted)
        m_timer.start(0, this);
}

bool IdleWork::eventFilter(QObject *watched, QEvent *event)
{
    // The timer fires only after the whole window is drawn and handed to the windowing system.
    if (event->type() == QEvent::Paint && watched->isWidgetType() && m_window
        && static_cast<QWidget *>(watched)->window() == m_window) {
        m_painted = true;
        qApp->removeEventFilter(this);
        if (!m_steps.empty())
            m_timer.start(0, this);
    }
    return false;
}

void IdleWork::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    if (!m_steps.empty()) {
        const std::function<void()> step = std::move(m_steps.front());
        m_steps.pop_front();
        step();
    }
    if (m_steps.empty()) {
        m_timer.stop();
        Q_EMIT finished();
    }
}
