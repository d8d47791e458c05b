// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drag/draglayer.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

Qt::CursorShape cursorFor(bool accepted)
{
    return accepted ? Qt::DragMoveCursor : Qt::ForbiddenCursor;
}

// Where a point of the screen lies in one of the program's windows, as the X server has the
// window: a window manager may tell Qt another place than it gives (weston's does, by the frame).
// Qt's own idea of the place where there is no X server.
QPoint inWindowAsPlaced(QWidget *window, QPoint globalPos)
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return window->mapFromGlobal(globalPos);
    const qreal ratio = window->devicePixelRatioF();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> reply(
        xcb_translate_coordinates_reply(connection,
            xcb_translate_coordinates(connection, root, xcb_window_t(window->winId()),
                int16_t(qRound(globalPos.x() * ratio)), int16_t(qRound(globalPos.y() * ratio))),
            nullptr),
        &std::free);
    if (!reply)
        return window->mapFromGlobal(globalPos);
    return QPointF(reply->dst_x / ratio, reply->dst_y / ratio).toPoint();
}

} // namespace

DragLayer::DragLayer(QObject *parent)
    : QObject(parent)
    , m_keyboard(m_pieces, m_narration)
    , m_acrossByDragAndDrop(QGuiApplication::platformName().startsWith(u"wayland"))
    , m_edgeScroll(
          [this](QWidget *window, QPoint pos) {
              judge(window && window->rect().contains(pos) ? widgetIn(window, pos) : nullptr);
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

void DragLayer::addSource(QWidget *source)
{
    m_pieces.addSource(source);
    m_keyboard.becomeElement(source);
    connect(source, &QObject::destroyed, this, &DragLayer::forget, Qt::UniqueConnection);
}

void DragLayer::addTarget(QWidget *target, DragOverHandler dragOver, DragDropHandler dragDrop)
{
    m_pieces.addTarget(target, std::move(dragOver), std::move(dragDrop));
    m_keyboard.becomeElement(target);
    connect(target, &QObject::destroyed, this, &DragLayer::forget, Qt::UniqueConnection);
    // The windowing system's drag and drop offers a drag only to windows that take drops.
    target->window()->setAcceptDrops(true);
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
    if (!watched->isWidgetType())
        return false;
    switch (type) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::ZOrderChange:
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
    case QEvent::ParentChange:
        m_mapStale = true;
        break;
    default:
        break;
    }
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
        // A move with no button held means the release went to another program.
        if (event->buttons() == Qt::NoButton)
            cancel();
        else
            follow(watched, event);
        return true;
    case QEvent::MouseButtonRelease:
        if (!isDragging())
            return false;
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
    event->setDropAction(Qt::MoveAction);
    // A window takes the drag as it enters, so that it is asked again on every move.
    event->setAccepted(m_accepted || event->type() == QEvent::DragEnter);
    if (event->type() == QEvent::Drop && m_accepted)
        drop();
    return true;
}

void DragLayer::begin(QWidget *source, QMouseEvent *event)
{
    m_dragging = true;
    m_source = source;
    m_candidate = nullptr;
    m_accepted = false;
    QGuiApplication::setOverrideCursor(cursorFor(false));
    // A press with no other button held, no grab and no popup goes to the topmost widget under
    // the pointer, in the window the windowing system found there: the source is the first
    // candidate, with nothing to look up.
    if (event->buttons() == event->button() && !QWidget::mouseGrabber()
        && !QApplication::activePopupWidget())
        judge(source);
    else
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
    const QPoint globalPos = event->globalPosition().toPoint();
    if (onlyIn(window, pos, globalPos)) {
        judge(widgetIn(window, pos));
        m_edgeScroll.follow(window, pos);
    } else if (!m_acrossByDragAndDrop) {
        const Place place = placeOnScreen(globalPos);
        judge(place.window ? widgetIn(place.window, place.pos) : nullptr);
        // Beyond the edges of every window the drag's own window still scrolls toward the pointer.
        if (place.window)
            m_edgeScroll.follow(place.window, place.pos);
        else
            m_edgeScroll.follow(window, pos);
    } else if (event->type() == QEvent::MouseMove) {
        carryAcross();
    } else {
        judge(nullptr);
    }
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
    const QPoint pos = inWindowAsPlaced(*window, globalPos);
    if (!(*window)->rect().contains(pos))
        return {};
    return {*window, pos};
}

QWidget *DragLayer::widgetIn(QWidget *window, QPoint pos)
{
    // A drag asks on every move; QWidget::childAt would walk every widget of the window each time.
    if (m_mapStale || m_mapped != window)
        mapWidgets(window);
    if (m_masked) {
        QWidget *child = window->childAt(pos);
        return child ? child : window;
    }
    // QRect::contains is not inlined; the comparisons are.
    const auto spot = std::find_if(m_spots.cbegin(), m_spots.cend(), [pos](const Spot &s) {
        return pos.x() >= s.rect.left() && pos.x() <= s.rect.right() && pos.y() >= s.rect.top()
            && pos.y() <= s.rect.bottom();
    });
    return spot != m_spots.cend() ? spot->widget : window;
}

void DragLayer::mapWidgets(QWidget *window)
{
    m_spots.clear();
    m_mapped = window;
    m_mapStale = false;
    m_masked = false;
    // The same widgets childAt looks at: the shown ones that take the mouse, not other windows.
    const std::function<void(const QWidget *, QPoint, QRect)> map
        = [&](const QWidget *parent, QPoint offset, QRect within) {
              const QObjectList &children = parent->children();
              for (auto it = children.crbegin(); it != children.crend(); ++it) {
                  auto *child = qobject_cast<QWidget *>(*it);
                  if (!child || child->isWindow() || child->isHidden()
                      || child->testAttribute(Qt::WA_TransparentForMouseEvents))
                      continue;
                  if (!child->mask().isEmpty())
                      m_masked = true;
                  const QPoint origin = offset + child->pos();
                  const QRect rect = QRect(origin, child->size()) & within;
                  if (rect.isEmpty())
                      continue;
                  map(child, origin, rect);
                  m_spots.push_back({rect, child});
              }
          };
    map(window, {}, window->rect());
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

void DragLayer::carryAcross()
{
    judge(nullptr);
    m_edgeScroll.stop();
    auto *data = new QMimeData;
    data->setData(mimeType, {});
    auto *drag = new QDrag(m_source);
    drag->setMimeData(data);
    m_carried = true;
    // The drop, if one of the program's windows takes it, ends the drag inside exec().
    drag->exec(Qt::MoveAction);
    m_carried = false;
    cancel();
}

void DragLayer::finish(QWidget *receiver, QMouseEvent *event)
{
    follow(receiver, event);
    if (isDragging())
        drop();
}

void DragLayer::drop()
{
    const QPointer<QWidget> target = m_candidate;
    const QPointer<QWidget> source = m_source;
    const bool dropped = m_accepted;
    // The drag is over before the drop runs, so whatever the drop does meets no drag.
    reset();
    if (dropped && target)
        m_pieces.drop(source, target);
    Q_EMIT dragFinished(source, dropped ? target.data() : nullptr, dropped);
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
    QGuiApplication::restoreOverrideCursor();
}

void DragLayer::forget(QObject *widget)
{
    m_pieces.forget(widget);
    m_narration.forget(widget);
    m_keyboard.forget(widget);
    if (isDragging() && (m_source.isNull() || widget == m_source.data()))
        cancel();
}
