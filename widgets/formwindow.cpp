// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/formwindow.h"

#include "widgets/announcer.h"
#include "widgets/screenreader.h"
#include "widgets/taskbar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QChildEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QRegion>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

// The frame the windows' sizes were given for, a 4-pixel sizing border under a 19-pixel title bar:
// assumed until the window system reports the frame it draws.
constexpr QMargins designedFrame(4, 23, 4, 4);
// A Wayland compositor that draws the frame itself (KWin) tells a program nothing of it: Qt 6.4
// asks for no xdg_toplevel.configure_bounds either, which would say how large a window may be.
// The frame taken for it is as large as the title bars such compositors draw: KWin's Breeze draws
// 37 pixels above the window and none round its other sides.
constexpr QMargins compositorsFrame(4, 37, 4, 4);

// How long a compositor is given to make a window active that the program asked it to, in ms.
constexpr int activationWait = 250;
// How long after a window was minimised an activation is taken for the press that minimised it,
// in ms: no pupil restores a window that soon.
constexpr int lateActivationWait = 1000;

// The palette every window holds: the light one of the style the program started with, also for a
// window made after another style was chosen.
const QPalette &windowPalette()
{
    static const QPalette palette = QApplication::style()->standardPalette();
    return palette;
}

} // namespace

bool FormWindow::onWayland()
{
    return QGuiApplication::platformName().startsWith(u"wayland");
}

// A scroll area is a blank stretch to screen readers; each of the program's windows is a frame,
// described by its task once that has been told (see FormWindow::setTask). Screen readers are
// not told when the description comes: Orca 48 would read it out as news, while the pupil is busy
// in the window.
namespace {

class FrameInterface : public QAccessibleWidget
{
public:
    explicit FrameInterface(FormWindow *form)
        : QAccessibleWidget(form, QAccessible::Window)
    { }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description)
            return static_cast<const FormWindow *>(widget())->description();
        return QAccessibleWidget::text(t);
    }
};

} // namespace

QAccessibleInterface *FormWindow::accessibleInterface(const QString &className, QObject *object)
{
    if (className == u"FormWindow" && object->isWidgetType())
        return new FrameInterface(static_cast<FormWindow *>(object));
    return nullptr;
}

FormWindow::FormWindow(QWidget *parent)
    : QScrollArea(parent)
    , m_client(new QWidget)
    , m_announcer(new Announcer(this))
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFrameShape(QFrame::NoFrame);
    // The elements' texts have fixed colours, chosen against the light grounds of the style's own
    // palette; a dark desktop theme would put dark grounds under them. Each window holds that
    // palette itself, so that no palette the application or a class of widgets is given later
    // reaches it. And the program says that it has a palette of its own, as Qt says of an
    // application that was given one: platform themes such as qt6ct then leave its palettes alone,
    // where they would otherwise set theirs on every widget each time their settings are saved.
    // (Giving the application the palette would say the same, but then Qt gives every widget made
    // later a palette of its own, so that no two key caps share their looks.)
    QCoreApplication::setAttribute(Qt::AA_SetPalette);
    setPalette(windowPalette());
    // The window itself holds the keyboard focus when no element can; it never scrolls by keys.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    // Qt's scroll bars offer a menu of English commands on the right button; the pupil's
    // windows speak Russian only, and the bars do all they need with the left button.
    horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);

    m_client->setObjectName(QStringLiteral("client"));
    m_client->setBackgroundRole(QPalette::Button);
    m_client->setAutoFillBackground(true);
    m_client->installEventFilter(this);
    setWidget(m_client);
    setWidgetResizable(true);

    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens)
        watchScreen(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, &FormWindow::watchScreen);
    ScreenReader::followFocus();
}

void FormWindow::watchScreen(QScreen *screen)
{
    connect(screen, &QScreen::geometryChanged, this, &FormWindow::refit);
    connect(screen, &QScreen::availableGeometryChanged, this, &FormWindow::refit);
}

void FormWindow::setFormGeometry(QPoint framePos, QSize clientSize)
{
    m_given = QRect(framePos, clientSize);
    m_fit = Fit::Designed;
    fitToScreen();
}

void FormWindow::fitToScreen()
{
    const QMargins border = frameMargins();
    QScreen *screen = QGuiApplication::screenAt(m_given.topLeft());
    if (!screen)
        screen = this->screen();
    const QRect outer = fitInto(
        QRect(m_given.topLeft(), m_given.size().grownBy(border)), screen->availableGeometry());
    resize(outer.size().shrunkBy(border));
    move(outer.topLeft());
    m_placed = outer.topLeft();
    m_fitted = size();
}

void FormWindow::refit()
{
    // The window system sizes a maximised or full-screen window to the screen itself.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const bool asFitted = wherePlaced() && size() == m_fitted;
    if (asFitted) {
        fitToScreen();
        return;
    }
    // Where the pupil put the window it stays, also across two screens, while every part of it
    // lies on some screen's available area.
    const QMargins border = frameMargins();
    const QRect outer(pos(), size().grownBy(border));
    QScreen *screen = this->screen();
    QRegion desktop;
    const QList<QScreen *> siblings = screen->virtualSiblings();
    for (const QScreen *sibling : siblings)
        desktop += sibling->availableGeometry();
    if (QRegion(outer).subtracted(desktop).isEmpty())
        return;
    const QRect fitted = fitInto(outer, screen->availableGeometry());
    resize(fitted.size().shrunkBy(border));
    move(fitted.topLeft());
}

bool FormWindow::wherePlaced() const
{
    // Window systems differ in what they put where the window was moved to: the frame (X11), the
    // frame as Qt has it, or the client area (Qt in the browser, which draws the frame around it).
    return frameGeometry().topLeft() == m_placed || pos() == m_placed
        || geometry().topLeft() == m_placed;
}

bool FormWindow::frameKnown() const
{
    return isVisible() && (frameGeometry() != geometry() || framedByCompositor());
}

bool FormWindow::framedByCompositor() const
{
    // A frame Qt draws itself on Wayland is known to it from the start; none known on a window the
    // compositor shows is the compositor's.
    const QWindow *handle = windowHandle();
    return handle && handle->isExposed() && frameGeometry() == geometry()
        && QGuiApplication::platformName().startsWith(u"wayland")
        && !(windowFlags() & Qt::FramelessWindowHint);
}

QMargins FormWindow::frameMargins() const
{
    if (!frameKnown())
        return designedFrame;
    if (framedByCompositor())
        return compositorsFrame;
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
        outer.bottom() - inner.bottom()};
}

void FormWindow::showEvent(QShowEvent *event)
{
    // Sent before the window goes on the screen: a window that belongs to another asks again to
    // be left off the task bar. Qt makes it its owner's transient as it makes it, which Wayland
    // compositors are told of (a parent) and keep above its owner for good: there it is a
    // window of its own. An X window manager hears of transients only for dialogs and tools, and
    // Qt moves the focus between a transient and its owner itself, where it would otherwise ask
    // the window manager, which raises the window too.
    if (!event->spontaneous() && parentWidget()) {
        if (onWayland())
            windowHandle()->setTransientParent(nullptr);
        Taskbar::leaveOff(windowHandle());
    }
    ScreenReader::shown(this);
    QScrollArea::showEvent(event);
    // On Wayland the minimise button of the title bar that Qt draws changes the state of the
    // window alone, not of its widget.
    connect(windowHandle(), &QWindow::windowStateChanged, this, &FormWindow::windowStateChanged,
        Qt::UniqueConnection);
    // Told while the window is still on its way there: fitted once it has arrived.
    connect(windowHandle(), &QWindow::screenChanged, this, &FormWindow::refit,
        Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    if (m_fit == Fit::Designed) {
        m_fit = Fit::AwaitingFrame;
        windowHandle()->installEventFilter(this);
    }
}

void FormWindow::moveEvent(QMoveEvent *event)
{
    QScrollArea::moveEvent(event);
    fitToFrame();
}

void FormWindow::fitToFrame()
{
    // The window system frames a window once it is on the screen; from then on the real frame is
    // known. A window moved elsewhere before stays there.
    if (m_fit != Fit::AwaitingFrame || !frameKnown())
        return;
    m_fit = Fit::Done;
    windowHandle()->removeEventFilter(this);
    // A Wayland compositor tells a program nowhere its window is: one it has just shown is where
    // it was put.
    if (wherePlaced() || framedByCompositor())
        fitToScreen();
}

void FormWindow::bringToFront()
{
    // A window minimised, or closed while it was minimised, comes back in its normal state. One
    // that was closed goes on the screen first, as it was left, so that the window system hears
    // all that is asked before it shows it.
    const bool wasShown = isVisible();
    // Not show(), which in the browser makes a window fill the page, out of its own size.
    setVisible(true);
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    if (!wasShown || !onWayland())
        return;
    // A Wayland compositor may hand the focus to a window that comes on the screen and to no other
    // the program asks for (one without xdg_activation_v1, through which Qt asks): a
    // window the compositor has not made active by then comes on the screen afresh, where the
    // compositor puts it, as it is.
    QTimer::singleShot(activationWait, this, [this] {
        if (!isVisible() || isActiveWindow())
            return;
        m_reappearing = true;
        hide();
        setVisible(true);
        m_reappearing = false;
    });
}

void FormWindow::announce(const QString &text)
{
    m_announcer->announce(text);
}

QString FormWindow::description() const
{
    return m_taskTold && !m_task.isEmpty() ? m_task : accessibleDescription();
}

QString FormWindow::announcement() const
{
    return m_announcer->text();
}

FormWindow::OneAnnouncement::OneAnnouncement(FormWindow *form)
    : m_announcer(form ? form->m_announcer : nullptr)
{
    if (m_announcer)
        m_announcer->gather();
}

FormWindow::OneAnnouncement::~OneAnnouncement()
{
    if (m_announcer)
        m_announcer->release();
}

void FormWindow::alignToClient(QWidget *widget)
{
    m_aligned.append(widget);
    widget->setGeometry(m_client->rect());
    updateExtent();
}

void FormWindow::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowStateChange:
        // A Wayland compositor says nothing of minimising: a window hears only of its own request,
        // and a later change of its state says nothing of its being back on the screen.
        if (isMinimized() || !onWayland())
            takeOwnedAlong(isMinimized());
        break;
    case QEvent::ActivationChange:
        // An active window is on the screen, wherever it has been, but for an activation that
        // comes just after the window was minimised on Wayland, before it is told it is
        // inactive: a press on the minimise button of the title bar Qt draws activates the window
        // too, and mutter's activation reaches the program after the window was minimised (Qt
        // has by then forgotten the state, which Wayland does not report).
        if (!isActiveWindow()) {
            m_justMinimised = QDeadlineTimer();
        } else {
            if (m_justMinimised.hasExpired())
                takeOwnedAlong(false);
            ScreenReader::activated(this);
        }
        break;
    default:
        break;
    }
    QScrollArea::changeEvent(event);
}

void FormWindow::windowStateChanged(Qt::WindowState state)
{
    if (state == Qt::WindowMinimized)
        takeOwnedAlong(true);
}

void FormWindow::takeOwnedAlong(bool minimised)
{
    if (minimised && onWayland())
        m_justMinimised = QDeadlineTimer(lateActivationWait);
    const auto owned = findChildren<FormWindow *>(Qt::FindDirectChildrenOnly);
    for (FormWindow *window : owned) {
        if (minimised && window->isVisible()) {
            window->m_hiddenWithOwner = true;
            window->hide();
        } else if (!minimised && window->m_hiddenWithOwner) {
            // Back beside its owner, which stays the active window. A window manager puts a window
            // that comes on the screen in front, active even: once it is there, the owner the
            // pupil restored comes in front of it again.
            window->m_hiddenWithOwner = false;
            window->m_behindOwner = true;
            window->setAttribute(Qt::WA_ShowWithoutActivating);
            window->setVisible(true);
            window->setAttribute(Qt::WA_ShowWithoutActivating, false);
            window->windowHandle()->installEventFilter(window);
        }
    }
}

bool FormWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle()) {
        if (event->type() == QEvent::Expose && m_behindOwner && windowHandle()->isExposed()) {
            m_behindOwner = false;
            QWidget *owner = parentWidget()->window();
            owner->raise();
            owner->activateWindow();
        }
        if (event->type() == QEvent::Expose)
            fitToFrame();
        return false;
    }
    if (watched == m_client) {
        switch (event->type()) {
        case QEvent::ChildAdded:
            if (auto *child = static_cast<QChildEvent *>(event)->child(); child->isWidgetType())
                child->installEventFilter(this);
            break;
        case QEvent::ChildRemoved:
            static_cast<QChildEvent *>(event)->child()->removeEventFilter(this);
            updateExtent();
            break;
        case QEvent::Resize:
            fitAligned();
            break;
        default:
            break;
        }
        return false;
    }
    auto *widget = static_cast<QWidget *>(watched);
    if (m_aligned.contains(widget))
        return false;
    // Where the element was before the event; empty where it took no room.
    QRect before;
    switch (event->type()) {
    case QEvent::Move:
        before = QRect(static_cast<QMoveEvent *>(event)->oldPos(), widget->size());
        break;
    case QEvent::Resize:
        if (const QSize old = static_cast<QResizeEvent *>(event)->oldSize(); old.isValid())
            before = QRect(widget->pos(), old);
        break;
    case QEvent::Hide:
        before = widget->geometry();
        break;
    case QEvent::Show:
        break;
    default:
        return false;
    }
    // An element that did not reach the extent's edge can only widen it; only one that did
    // may have left it smaller, and then every element is measured again.
    const bool atEdge = !before.isEmpty()
        && (before.x() + before.width() >= m_extent.width()
            || before.y() + before.height() >= m_extent.height());
    if (atEdge)
        updateExtent();
    else if (!widget->isHidden())
        setExtent(m_extent.expandedTo(
            QSize(widget->x() + widget->width(), widget->y() + widget->height())));
    return false;
}

void FormWindow::updateExtent()
{
    QSize extent;
    for (QObject *child : m_client->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget || widget->isHidden() || m_aligned.contains(widget))
            continue;
        const QRect r = widget->geometry();
        extent = extent.expandedTo(QSize(r.x() + r.width(), r.y() + r.height()));
    }
    setExtent(extent);
}

void FormWindow::setExtent(QSize extent)
{
    if (extent == m_extent)
        return;
    m_extent = extent;
    m_client->setMinimumSize(extent);
}

void FormWindow::fitAligned()
{
    for (QWidget *widget : std::as_const(m_aligned))
        if (widget)
            widget->setGeometry(m_client->rect());
}

QRect fitInto(QRect outer, const QRect &area)
{
    outer.setSize(outer.size().boundedTo(area.size()));
    outer.moveRight(std::min(outer.right(), area.right()));
    outer.moveBottom(std::min(outer.bottom(), area.bottom()));
    outer.moveLeft(std::max(outer.left(), area.left()));
    outer.moveTop(std::max(outer.top(), area.top()));
    return outer;
}
