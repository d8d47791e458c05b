// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <deque>
#include <functional>

// Work that a window's first paint does not need: it waits until that paint is done and then runs
// one step each time the event loop has nothing else to do, so that the window comes up first and
// a pupil's input is never kept waiting behind more than one step. A step must also be safe to
// find its work already done: whatever needs it sooner does it on demand.
class IdleWork : public QObject
{
    Q_OBJECT

public:
    // Starts after the first paint of window; the application must exist.
    explicit IdleWork(QWidget *window, QObject *parent = nullptr);

    // Steps run in the order they are added.
    void add(std::function<void()> step);

    bool isDone() const { return m_steps.empty(); }

Q_SIGNALS:
    void finished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    QPointer<QWidget> m_window;
    bool m_painted = false;
    std::deque<std::function<void()>> m_steps;
    // A zero timer: it fires once the event loop has handled everything pending.
    QBasicTimer m_timer;
};
