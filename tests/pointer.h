// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qwindowsysteminterface.h>

// Drives the mouse the way the windowing system does: a press goes to the window under the
// pointer, and while a button is held every move and release goes to that same window, in its own
// coordinates, wherever the pointer is on the screen (the implicit grab of X11).
//
// The tests and the benchmark both drive the program through it. Points are given in Qt's logical
// coordinates, as widgets report them; the events are handed to Qt where a platform plugin hands
// them, in the screen's native pixels, so that on a screen Qt scales (125 %, 200 %,
// QT_SCALE_FACTOR) they arrive where they were meant to.
class Pointer
{
public:
    enum class Use {
        // Between two events the event loop runs, as it does between events that come one by one;
        // a press finds its window as the windowing system does, windows over windows included.
        Test,
        // The driver adds no work of its own to what is measured: the events of a drag come in
        // one burst, the caller runs the event loop, and a press finds its window in Qt's own
        // record of where the windows are. Asking the windowing system, as
        // QGuiApplication::topLevelAt does, costs X round trips of the driver's own; the record
        // knows no stacking, so the windows pointed at must not overlap.
        Benchmark,
    };

    explicit Pointer(Use use = Use::Test)
        : m_use(use)
    { }

    // Global position of a point of a widget; the widget's centre by default.
    static QPoint at(const QWidget *widget, QPoint local = QPoint(-1, -1))
    {
        return widget->mapToGlobal(local == QPoint(-1, -1) ? widget->rect().center() : local);
    }

    // A press outside every window of the program reaches none of them.
    void press(QPoint global, Qt::MouseButton button = Qt::LeftButton)
    {
        m_pos = global;
        QWindow *window = grabbing();
        if (!window)
            window = windowAt(global);
        if (!window || (m_held & button))
            return;
        m_grab = window;
        m_held |= button;
        send(window, global, button, QEvent::MouseButtonPress, tick());
    }

    void moveTo(QPoint global)
    {
        m_pos = global;
        QWindow *window = grabbing();
        if (!window)
            window = windowAt(global);
        if (window)
            send(window, global, Qt::NoButton, QEvent::MouseMove, tick());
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
            send(window, global, button, QEvent::MouseButtonRelease, tick());
        apart();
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

    void click(QPoint global)
    {
        press(global);
        release(global);
    }

    // Two clicks at the same moment, which Qt takes for a double click.
    void doubleClick(QPoint global)
    {
        m_pos = global;
        QWindow *window = windowAt(global);
        if (!window || m_held != Qt::NoButton)
            return;
        const ulong now = tick();
        for (int i = 0; i < 2; ++i) {
            m_held = Qt::LeftButton;
            send(window, global, Qt::LeftButton, QEvent::MouseButtonPress, now);
            m_held = Qt::NoButton;
            send(window, global, Qt::LeftButton, QEvent::MouseButtonRelease, now);
        }
        apart();
    }

    QPoint pos() const { return m_pos; }

private:
    // What handleMouseEvent gets from a platform plugin: positions in the native pixels of the
    // window's screen, which it turns back into logical ones by the same factor and origin.
    void send(
        QWindow *window, QPoint global, Qt::MouseButton button, QEvent::Type type, ulong timestamp)
    {
        if (m_use == Use::Test)
            quietenRaiseWarnings();
        const QPointF logical(global);
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
            window, timestamp,
            QHighDpi::toNativeLocalPosition(window->mapFromGlobal(logical), window),
            QHighDpi::toNativeGlobalPosition(logical, window), m_held, button, type);
        if (m_use == Use::Test)
            QCoreApplication::processEvents();
    }

    // One clock for every pointer of the process, a millisecond a step, so that no two pointers'
    // presses meet in time: Qt would take two at one moment and place for a double click.
    static ulong tick() { return ++s_clock; }
    // After a release the next press comes well past any double-click interval.
    static void apart() { s_clock += 1000; }

    // The offscreen platform warns of every raise() that the events cause.
    // Installed over Qt Test's own handler, so only once a test function runs.
    static void quietenRaiseWarnings()
    {
        static const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
                if (!message.startsWith(QLatin1StringView("This plugin does not support raise")))
                    previous(type, context, message);
            });
    }

    QWindow *windowAt(QPoint global) const
    {
        if (m_use == Use::Test)
            return QGuiApplication::topLevelAt(global);
        const auto windows = QGuiApplication::topLevelWindows();
        for (QWindow *window : windows)
            if (window->isVisible() && window->geometry().contains(global))
                return window;
        return nullptr;
    }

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

    static inline ulong s_clock = 0;

    Use m_use;
    QPointer<QWindow> m_grab;
    Qt::MouseButtons m_held;
    QPoint m_pos;
};
