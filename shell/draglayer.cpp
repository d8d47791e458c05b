// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "draglayer.h"

#include "focusframe.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

Qt::CursorShape cursorFor(bool accepted)
{
    return accepted ? Qt::DragMoveCursor : Qt::ForbiddenCursor;
}

} // namespace

DragLayer::DragLayer(QObject *parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        m_groups.focused(now);
        updateFrames();
    });
}

DragLayer::~DragLayer()
{
    cancel();
    // A frame not yet shown on a window has no parent to delete it.
    for (FocusFrame *frame : {m_focusFrame.data(), m_liftFrame.data()})
        if (frame && !frame->parent())
            delete frame;
}

void DragLayer::addSource(QWidget *source)
{
    m_sources.insert(source);
    becomeElement(source);
    connect(source, &QObject::destroyed, this, &DragLayer::forget, Qt::UniqueConnection);
}

void DragLayer::addTarget(QWidget *target, DragOverHandler dragOver, DragDropHandler dragDrop)
{
    m_targets.insert(target, {std::move(dragOver), std::move(dragDrop)});
    becomeElement(target);
    connect(target, &QObject::destroyed, this, &DragLayer::forget, Qt::UniqueConnection);
}

bool DragLayer::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // A finger drags as the mouse does, through the mouse events Qt makes of a touch; only when the
    // system takes the touch away does Qt still make a release of it, which must drop nothing.
    if (type == QEvent::TouchCancel) {
        cancel();
        return false;
    }
    // Another program took the mouse and the keyboard.
    if (type == QEvent::ApplicationDeactivate
        || (type == QEvent::ApplicationStateChange
            && QGuiApplication::applicationState() != Qt::ApplicationActive)) {
        cancel();
        return false;
    }

    // Mouse and key events reach a window first and a widget after it. Only the widget's copy is
    // taken: the window must still see every event, or Qt's record of the widget under the
    // pointer stays on the source after the drag.
    if (!watched->isWidgetType())
        return false;
    noteInput(event);

    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return mouseEvent(watched, static_cast<QMouseEvent *>(event));
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        return keyEvent(static_cast<QKeyEvent *>(event));
    case QEvent::ContextMenu:
        return isDragging();
    case QEvent::Hide:
    case QEvent::WindowStateChange:
        windowEvent(watched, event);
        return false;
    default:
        return false;
    }
}

bool DragLayer::mouseEvent(QObject *watched, QMouseEvent *event)
{
    const QPoint globalPos = event->globalPosition().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (isDragging())
            return true; // the right button's press is half of a drop; nothing else starts
        if (event->button() != Qt::LeftButton || !m_sources.contains(watched))
            return false;
        begin(static_cast<QWidget *>(watched), globalPos);
        return true;
    case QEvent::MouseMove:
        if (!isDragging())
            return false;
        // A move with no button held means the release went to another program.
        if (event->buttons() == Qt::NoButton)
            cancel();
        else
            follow(globalPos);
        return true;
    case QEvent::MouseButtonRelease:
        if (!isDragging())
            return false;
        if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
            finish(globalPos);
        return true;
    default:
        return false;
    }
}

bool DragLayer::keyEvent(QKeyEvent *event)
{
    if (!isDragging())
        return keyPlay(event);
    if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_Escape)
        cancel();
    return true; // while the mouse holds a drag, the keyboard does nothing else
}

void DragLayer::windowEvent(QObject *watched, QEvent *event)
{
    // A drag cannot go on once the source's window is gone from the screen.
    if (isDragging()
        && (m_source.isNull()
            || (watched == m_source->window()
                && (event->type() == QEvent::Hide || m_source->window()->isMinimized()))))
        cancel();
    // Nor a lift by the keyboard.
    if (m_lifted && watched == m_lifted->window()
        && (event->type() == QEvent::Hide || m_lifted->window()->isMinimized()))
        putDown();
}

void DragLayer::begin(QWidget *source, QPoint globalPos)
{
    m_dragging = true;
    m_source = source;
    m_candidate = nullptr;
    m_accepted = false;
    QGuiApplication::setOverrideCursor(cursorFor(false));
    follow(globalPos);
}

void DragLayer::follow(QPoint globalPos)
{
    if (m_source.isNull()) {
        cancel();
        return;
    }
    QWidget *candidate = QApplication::widgetAt(globalPos);
    bool accepted = false;
    if (candidate) {
        const auto target = m_targets.constFind(candidate);
        if (target != m_targets.cend() && target->dragOver)
            accepted = target->dragOver(m_source);
    }
    if (accepted != m_accepted)
        QGuiApplication::changeOverrideCursor(cursorFor(accepted));
    m_candidate = candidate;
    m_accepted = accepted;
}

void DragLayer::finish(QPoint globalPos)
{
    follow(globalPos);
    if (!isDragging())
        return;
    const QPointer<QWidget> target = m_candidate;
    const QPointer<QWidget> source = m_source;
    const bool dropped = m_accepted;
    // The drag is over before the drop runs, so whatever the drop does meets no drag.
    reset();
    if (dropped) {
        const DragDropHandler dragDrop = m_targets.value(target.data()).dragDrop;
        if (dragDrop && target && source)
            dragDrop(source);
    }
    Q_EMIT dragFinished(source, dropped ? target.data() : nullptr, dropped);
}

void DragLayer::cancel()
{
    putDown();
    if (!isDragging())
        return;
    const QPointer<QWidget> source = m_source;
    reset();
    Q_EMIT dragFinished(source, nullptr, false);
}

void DragLayer::reset()
{
    m_dragging = false;
    m_source = nullptr;
    m_candidate = nullptr;
    m_accepted = false;
    QGuiApplication::restoreOverrideCursor();
}

void DragLayer::forget(QObject *widget)
{
    m_sources.remove(widget);
    m_targets.remove(widget);
    m_speech.remove(widget);
    if (m_lifted.isNull() || widget == m_lifted.data())
        putDown();
    if (isDragging() && (m_source.isNull() || widget == m_source.data()))
        cancel();
}
