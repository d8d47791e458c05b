// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drag/draglayer.h"

#include "drag/windowplace.h"
#include "widgets/formwindow.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

Qt::CursorShape cursorFor(bool accepted)
{
    return accepted ? Qt::DragMoveCursor : Qt::ForbiddenCursor;
}

} // namespace

DragLayer::DragLayer(const Pieces &pieces, KeyboardPlay &keyboard, QObject *parent)
    : QObject(parent)
    , m_pieces(pieces)
    , m_keyboard(keyboard)
    , m_acrossByDragAndDrop(FormWindow::onWayland())
    , m_touchDrag(QByteArray(mimeType.data(), mimeType.size()))
    , m_edgeScroll(
          [this](QWidget *window, QPoint pos) {
              const bool inside = window && window->rect().contains(pos);
              judge(inside ? widgetIn(window, pos) : nullptr);
              showCarried(inside ? window : nullptr, pos);
          },
          this)
{
    qApp->installEventFilter(this);
    connect(&m_keyboard, &KeyboardPlay::finished, this, &DragLayer::dragFinished);
}

DragLayer::~DragLayer()
{
    cancel();
    m_keyboard.putDown(KeyboardPlay::Telling::Silently);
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
    // Each touch reaches the window before its widgets, if it reaches them at all.
    if ((type == QEvent::TouchBegin || type == QEvent::TouchUpdate || type == QEvent::TouchEnd)
        && !watched->isWidgetType())
        m_touchEnds.note(static_cast<QTouchEvent *>(event));
    // Another program took the mouse; while the windowing system's drag and drop holds the drag,
    // it is the one that has it. A piece the keyboard lifted stays lifted for the pupil's return.
    if (!m_carried && (type == QEvent::ApplicationDeactivate
        || (type == QEvent::ApplicationStateChange
            && QGuiApplication::applicationState() != Qt::ApplicationActive))) {
        cancel();
        return false;
    }

    // Mouse and key events reach a window first and a widget after it. Only the widget's copy is
    // taken: the window must still see every event, or Qt's record of the widget under the
    // pointer stays on the source after the drag.
    if (!watched->isWidgetType() || m_carriedPiece.isSheet(watched))
        return false;
    m_keyboard.noteInput(event);

    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return mouseEvent(static_cast<QWidget *>(watched), static_cast<QMouseEvent *>(event));
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return dropEvent(static_cast<QWidget *>(watched), static_cast<QDropEvent *>(event));
    case QEvent::DragLeave:
        if (!m_carried)
            return false;
        judge(nullptr);
        m_carriedPiece.markOnly(nullptr, nullptr);
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        return keyEvent(static_cast<QKeyEvent *>(event));
    case QEvent::ContextMenu:
        return isDragging();
    case QEvent::Hide:
    case QEvent::WindowStateChange:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        windowEvent(watched, event);
        return false;
    default:
        return false;
    }
}

bool DragLayer::mouseEvent(QWidget *watched, QMouseEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (isDragging())
            return true; // the right button's press is half of a drop; nothing else starts
        if (event->button() != Qt::LeftButton || !m_pieces.isSource(watched))
            return false;
        begin(watched, event);
        return true;
    case QEvent::MouseMove:
        if (!isDragging())
            return false;
        // While the windowing system's drag and drop holds the drag, the moves the source's
        // window still hears were sent before it took it over (a finger's, on a busy machine):
        // the drag is the system's, and must not be begun a second time.
        if (m_carried)
            return true;
        // A move with no button held means the release went to another program.
        if (event->buttons() == Qt::NoButton)
            cancel();
        else
            follow(watched, event);
        return true;
    case QEvent::MouseButtonRelease:
        if (!isDragging())
            return false;
        // On X11 a touch the system takes away ends as a lift does (see TouchEnds).
        if (m_byTouch && !m_acrossByDragAndDrop && m_touchEnds.cancelled()) {
            cancel();
            return true;
        }
        if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
            finish(watched, event);
        return true;
    default:
        return false;
    }
}

bool DragLayer::keyEvent(QKeyEvent *event)
{
    if (!isDragging())
        return m_keyboard.keyEvent(event);
    if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_Escape)
        cancel();
    // While the mouse holds a drag the keyboard does nothing else; but a key pressed before it is
    // let go where it was pressed, or a button held down by Space would stay down.
    return event->type() != QEvent::KeyRelease;
}

void DragLayer::windowEvent(QObject *watched, QEvent *event)
{
    // A drag cannot go on once the source's window is gone from the screen.
    if (isDragging()
        && (m_source.isNull()
            || (watched == m_source->window()
                && (event->type() == QEvent::Hide || m_source->window()->isMinimized()))))
        cancel();
    m_keyboard.windowEvent(watched, event);
}

bool DragLayer::dropEvent(QWidget *watched, QDropEvent *event)
{
    // Drags of other programs, and of this one when the drag is over, find no taker here.
    if (!isDragging() || !event->mimeData()->hasFormat(mimeType))
        return false;
    QWidget *window = watched->window();
    const QPoint pos = watched->mapTo(window, event->position().toPoint());
    judge(window->rect().contains(pos) ? widgetIn(window, pos) : nullptr);
    if (m_byTouch)
        showCarried(window, pos);
    else
        m_carriedPiece.markOnly(window, m_accepted ? m_candidate.data() : nullptr);
    event->setDropAction(Qt::MoveAction);
    // A window takes the drag as it enters, so that it is asked again on every move. A drop it
    // refuses leaves the drag to end as the system's does.
    const bool dropped = event->type() == QEvent::Drop && m_accepted && drop(m_candidate);
    event->setAccepted(dropped || (event->type() != QEvent::Drop && m_accepted)
        || event->type() == QEvent::DragEnter);
    return true;
}

void DragLayer::begin(QWidget *source, QMouseEvent *event)
{
    m_dragging = true;
    m_source = source;
    // A source destroyed in the drag, as its window goes, ends it.
    connect(source, &QObject::destroyed, this, &DragLayer::sourceDestroyed, Qt::UniqueConnection);
    m_candidate = nullptr;
    m_accepted = false;
    QGuiApplication::setOverrideCursor(cursorFor(false));
    m_byTouch = event->device()->type() == QInputDevice::DeviceType::TouchScreen;
    m_carriedPiece.carry(
        source, m_byTouch ? CarriedPiece::Hold::Finger : CarriedPiece::Hold::Pointer);
    // A press with no other button held, no grab and no popup goes to the topmost widget under
    // the pointer, in the window the windowing system found there: the source is the first
    // candidate, with nothing to look up.
    if (event->buttons() == event->button() && !QWidget::mouseGrabber()
        && !QApplication::activePopupWidget()) {
        judge(source);
        QWidget *window = source->window();
        showCarried(window, source->mapTo(window, event->position().toPoint()));
    } else
        follow(source, event);
}

void DragLayer::follow(QWidget *receiver, QMouseEvent *event)
{
    if (m_source.isNull()) {
        cancel();
        return;
    }
    // Mouse events come to the window where the drag began, in its own coordinates, wherever the
    // pointer is.
    QWidget *window = receiver->window();
    const QPoint pos = receiver->mapTo(window, event->position().toPoint());
    const Place place = placeOf(window, pos, event->globalPosition().toPoint());
    if (place.window) {
        judge(widgetIn(place.window, place.pos));
        showCarried(place.window, place.pos);
        m_edgeScroll.follow(place.window, place.pos);
    } else if (!m_acrossByDragAndDrop) {
        judge(nullptr);
        showCarried(nullptr, {});
        // Beyond the edges of every window the drag's own window still scrolls toward the pointer.
        m_edgeScroll.follow(window, pos);
    } else if (event->type() == QEvent::MouseMove) {
        carryAcross();
    } else {
        judge(nullptr);
        showCarried(nullptr, {});
    }
}

DragLayer::Place DragLayer::placeOf(QWidget *window, QPoint pos, QPoint globalPos)
{
    if (onlyIn(window, pos, globalPos))
        return {window, pos};
    if (m_acrossByDragAndDrop)
        return {};
    return placeOnScreen(globalPos);
}

DragLayer::Place DragLayer::placeOnScreen(QPoint globalPos)
{
    // The X server says which window lies under the pointer, whatever Qt believes of the places.
    QWindow *top = QGuiApplication::topLevelAt(globalPos);
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto window = std::find_if(windows.cbegin(), windows.cend(),
        [top](const QWidget *w) { return top && w->windowHandle() == top; });
    if (window == windows.cend())
        return {};
    const QPoint pos = WindowPlace::fromGlobal(*window, globalPos);
    if (!(*window)->rect().contains(pos))
        return {};
    return {*window, pos};
}

QWidget *DragLayer::widgetIn(QWidget *window, QPoint pos)
{
    QWidget *child = window->childAt(pos);
    return child ? child : window;
}

bool DragLayer::onlyIn(QWidget *window, QPoint pos, QPoint globalPos) const
{
    if (!window->rect().contains(pos))
        return false;
    // A compositor keeps the windows' places to itself: each believes it stands at the same place.
    if (m_acrossByDragAndDrop)
        return true;
    // The active window need not be in front: a window manager may focus a window on a click
    // without raising it. Where another of the program's windows may lie over this one, the X
    // server says which is in front; and it corrects a window manager that tells Qt other places
    // than it gives.
    // Qt's few windows, not the application's many widgets, are walked on every move.
    const QWindow *handle = window->windowHandle();
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::none_of(windows.cbegin(), windows.cend(), [&](const QWindow *other) {
        return other != handle && other->isVisible() && other->frameGeometry().contains(globalPos);
    });
}

void DragLayer::judge(QWidget *candidate)
{
    const bool accepted = candidate && m_pieces.accepts(candidate, m_source);
    if (accepted != m_accepted)
        QGuiApplication::changeOverrideCursor(cursorFor(accepted));
    m_candidate = candidate;
    m_accepted = accepted;
}

void DragLayer::showCarried(QWidget *window, QPoint pos)
{
    m_carriedPiece.follow(window, pos, m_accepted ? m_candidate.data() : nullptr);
}

void DragLayer::carryAcross()
{
    judge(nullptr);
    showCarried(nullptr, {});
    m_edgeScroll.stop();
    m_carried = true;
    // A finger's drag begins from the window it touched, not from the one Qt would begin it from.
    if (!m_byTouch || !m_touchDrag.exec(m_source->window()->windowHandle())) {
        auto *data = new QMimeData;
        data->setData(mimeType, {});
        auto *drag = new QDrag(m_source);
        drag->setMimeData(data);
        // The compositor draws the piece where the pointer takes it, in the program's windows and
        // between them; the windows mark only the target.
        drag->setPixmap(m_carriedPiece.look());
        drag->setHotSpot(-m_carriedPiece.placeAround({}).topLeft());
        // The drop, if one of the program's windows takes it, ends the drag inside exec().
        drag->exec(Qt::MoveAction);
    }
    m_carried = false;
    cancel();
}

void DragLayer::finish(QWidget *receiver, QMouseEvent *event)
{
    if (m_source.isNull()) {
        cancel();
        return;
    }
    QWidget *window = receiver->window();
    const Place place = placeOf(window, receiver->mapTo(window, event->position().toPoint()),
        event->globalPosition().toPoint());
    drop(place.window ? widgetIn(place.window, place.pos) : nullptr);
}

bool DragLayer::drop(QWidget *target)
{
    const QPointer<QWidget> source = m_source;
    // The drag is over before the drop runs, so whatever the drop does meets no drag.
    reset();
    const QPointer<QWidget> guarded = target;
    const bool dropped = target && m_pieces.drop(source, target);
    Q_EMIT dragFinished(source, dropped ? guarded.data() : nullptr, dropped);
    return dropped;
}

void DragLayer::cancel()
{
    if (!isDragging())
        return;
    const QPointer<QWidget> source = m_source;
    reset();
    Q_EMIT dragFinished(source, nullptr, false);
}

void DragLayer::reset()
{
    m_edgeScroll.stop();
    m_dragging = false;
    m_source = nullptr;
    m_candidate = nullptr;
    m_accepted = false;
    m_carriedPiece.putDown();
    QGuiApplication::restoreOverrideCursor();
}

void DragLayer::sourceDestroyed(QObject *source)
{
    if (isDragging() && (m_source.isNull() || source == m_source.data()))
        cancel();
}
