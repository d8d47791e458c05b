// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QTest>
#include <QWidget>
#include <QWindow>

// Drives the mouse the way the windowing system does: a press goes to the window under the
// pointer, and while a button is held every move and release goes to that same window, in its own
// coordinates, wherever the pointer is on the screen (the implicit grab of X11).
class Pointer
{
public:
    // Global position of a point of a widget; the widget's centre by default.
    static QPoint at(const QWidget *widget, QPoint local = QPoint(-1, -1))
    {
        return widget->mapToGlobal(local == QPoint(-1, -1) ? widget->rect().center() : local);
    }

    // A press outside every window of the program reaches none of them.
    void press(QPoint global, Qt::MouseButton button = Qt::LeftButton)
    {
        quietenOutsideWarnings();
        m_pos = global;
        QWindow *window = grabbing();
        if (!window)
            window = windowAt(global);
        if (!window || (m_held & button))
            return;
        m_grab = window;
        m_held |= button;
        QTest::mousePress(window, button, {}, window->mapFromGlobal(global));
    }

    void moveTo(QPoint global)
    {
        quietenOutsideWarnings();
        m_pos = global;
        QWindow *window = grabbing();
        if (!window)
            window = windowAt(global);
        if (window)
            QTest::mouseMove(window, window->mapFromGlobal(global));
    }

    void release(QPoint global, Qt::MouseButton button = Qt::LeftButton)
    {
        m_pos = global;
        if (!(m_held & button))
            return;
        m_held &= ~button;
        QWindow *window = grabbing();
        if (m_held == Qt::NoButton)
            m_grab = nullptr;
        // Without a hold the release goes to the window under the pointer; outside them all,
        // Qt still has to hear of it, as it would from the next event the windowing system sends.
        if (!window)
            window = windowAt(global);
        if (!window)
            window = anyVisibleWindow();
        if (window)
            QTest::mouseRelease(window, button, {}, window->mapFromGlobal(global));
    }

    Qt::MouseButtons held() const { return m_held; }

    // Press, a few moves on the way, release: a pupil's drag from one point to another.
    void drag(QPoint from, QPoint to)
    {
        press(from);
        for (int step = 1; step <= 3; ++step)
            moveTo(from + (to - from) * step / 3);
        release(to);
    }

    void doubleClick(QPoint global)
    {
        m_pos = global;
        QWindow *window = windowAt(global);
        if (window && m_held == Qt::NoButton)
            QTest::mouseDClick(window, Qt::LeftButton, {}, window->mapFromGlobal(global));
    }

    QPoint pos() const { return m_pos; }

private:
    // Qt Test warns of every event outside the window it is sent to, which is just what a
    // grabbed drag across windows is made of, and the offscreen platform of every raise().
    // Installed over Qt Test's own handler, so only once a test function runs.
    static void quietenOutsideWarnings()
    {
        static const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
                if (!message.startsWith(QLatin1StringView("Mouse event at"))
                    && !message.startsWith(QLatin1StringView("This plugin does not support raise")))
                    previous(type, context, message);
            });
    }

    static QWindow *windowAt(QPoint global) { return QGuiApplication::topLevelAt(global); }

    static QWindow *anyVisibleWindow()
    {
        for (QWindow *window : QGuiApplication::topLevelWindows())
            if (window->isVisible())
                return window;
        return nullptr;
    }

    // The window that holds the pointer while a button is down; a window taken off the screen
    // loses that hold, as it does on X11.
    QWindow *grabbing()
    {
        if (m_grab && !m_grab->isVisible())
            m_grab = nullptr;
        return m_grab;
    }

    QPointer<QWindow> m_grab;
    Qt::MouseButtons m_held;
    QPoint m_pos;
};
