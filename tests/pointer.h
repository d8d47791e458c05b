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
    Pointer()
    {
        // Qt Test warns of every event outside the window it is sent to, which is just what a
        // grabbed drag across windows is made of.
        static const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
                if (!message.startsWith(QLatin1StringView("Mouse event at")))
                    previous(type, context, message);
            });
    }

    // Global position of a point of a widget; the widget's centre by default.
    static QPoint at(const QWidget *widget, QPoint local = QPoint(-1, -1))
    {
        return widget->mapToGlobal(local == QPoint(-1, -1) ? widget->rect().center() : local);
    }

    void press(QPoint global, Qt::MouseButton button = Qt::LeftButton)
    {
        if (!m_grab)
            m_grab = windowAt(global);
        QTest::mousePress(m_grab, button, {}, m_grab->mapFromGlobal(global));
        m_held |= button;
        m_pos = global;
    }

    void moveTo(QPoint global)
    {
        QWindow *window = m_grab ? m_grab.data() : windowAt(global);
        m_pos = global;
        if (window)
            QTest::mouseMove(window, window->mapFromGlobal(global));
    }

    void release(QPoint global, Qt::MouseButton button = Qt::LeftButton)
    {
        QWindow *window = m_grab ? m_grab.data() : windowAt(global);
        m_held &= ~button;
        QTest::mouseRelease(window, button, {}, window->mapFromGlobal(global));
        if (m_held == Qt::NoButton)
            m_grab = nullptr;
        m_pos = global;
    }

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
        QWindow *window = windowAt(global);
        QTest::mouseDClick(window, Qt::LeftButton, {}, window->mapFromGlobal(global));
        m_pos = global;
    }

    QPoint pos() const { return m_pos; }

private:
    static QWindow *windowAt(QPoint global)
    {
        QWindow *window = QGuiApplication::topLevelAt(global);
        Q_ASSERT_X(window, "Pointer", "no window of the program under the pointer");
        return window;
    }

    QPointer<QWindow> m_grab;
    Qt::MouseButtons m_held;
    QPoint m_pos;
};
