// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The drag layer's keyboard: lifting, moving and dropping with keys, what screen readers are told
// of it, and the frames that show it.

#include "drag/draglayer.h"
#include "drag/focusframe.h"
#include "widgets/formwindow.h"
#include "core/spoken.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

namespace {

// The layer an element belongs to, kept on the element so that its accessible interface finds it.
constexpr char layerProperty[] = "klaviatura_dragLayer";

DragLayer *layerOf(const QObject *element)
{
    return qobject_cast<DragLayer *>(element->property(layerProperty).value<QObject *>());
}

// A source or target to screen readers: a button, focusable by the keyboard's play, whose press
// does what Space does on it (lift it, or drop the lifted piece on it); the lifted one is pressed.
class ElementInterface : public QAccessibleWidget
{
public:
    explicit ElementInterface(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Button)
    { }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = true;
        state.focused = widget()->hasFocus();
        const DragLayer *layer = layerOf(widget());
        state.pressed = layer && layer->lifted() == widget();
        return state;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &actionName) override
    {
        DragLayer *layer = layerOf(widget());
        if (actionName != pressAction() || !layer)
            return;
        widget()->setFocus(Qt::OtherFocusReason);
        layer->press(widget());
    }
};

// An element as a screen reader reads it when it takes the focus: "третий ряд, десятая клавиша,
// пусто".
QString spokenFocus(const QWidget *element)
{
    const QString description = element->accessibleDescription();
    return description.isEmpty() ? element->accessibleName()
                                 : element->accessibleName() + u", "_s + description;
}

bool isPress(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Space || event->key() == Qt::Key_Return
        || event->key() == Qt::Key_Enter;
}

} // namespace

QAccessibleInterface *DragLayer::accessibleInterface(const QString &, QObject *object)
{
    if (object->isWidgetType() && layerOf(object))
        return new ElementInterface(static_cast<QWidget *>(object));
    return nullptr;
}

void DragLayer::setSpeech(QWidget *element, Speech speech)
{
    m_speech.insert(element, std::move(speech));
}

void DragLayer::addFocusGroup(const FocusGroups::Rows &rows)
{
    m_groups.add(rows);
}

void DragLayer::becomeElement(QWidget *element)
{
    if (layerOf(element) == this)
        return;
    element->setProperty(layerProperty, QVariant::fromValue<QObject *>(this));
    // Setting a name or description already made the element's accessible interface, as what it
    // was before it became an element; the next to ask gets the element's.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(element);
        made && !dynamic_cast<ElementInterface *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void DragLayer::noteInput(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        showKeyboard(true);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The mouse takes over from the keyboard: what the keyboard held is put down.
        putDown(Spoken::cancelled);
        showKeyboard(false);
        break;
    case QEvent::MouseMove: {
        // Qt makes moves of its own when windows change under a pointer that stands still.
        const QPoint at = static_cast<const QMouseEvent *>(event)->globalPosition().toPoint();
        if (at != m_lastMouse)
            showKeyboard(false);
        m_lastMouse = at;
        break;
    }
    default:
        break;
    }
}

bool DragLayer::keyPlay(QKeyEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    QWidget *focus = QApplication::focusWidget();
    QWidget *window = focus ? focus->window() : QApplication::activeWindow();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();

    if (key == Qt::Key_F6 && modifiers == Qt::NoModifier)
        return switchWindow();
    if (key == Qt::Key_Escape && m_lifted) {
        putDown(Spoken::cancelled);
        return true;
    }
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && window
        && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier) {
        // Shift+Tab comes as Backtab from the windowing system, as Tab with Shift from others.
        const bool forward = key == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier);
        QWidget *next = m_groups.tab(window, focus, forward);
        if (!next)
            return false;
        focusElement(next);
        // Orca 43 takes the focus that a key gives while it still reads the window itself for
        // its own, and then stays silent on it: the first element the window focuses is told.
        if (!focus)
            announce(next, spokenFocus(next));
        return true;
    }
    if (!m_groups.contains(focus) || modifiers != Qt::NoModifier)
        return false;
    if (isPress(event)) {
        // A held Space or Enter lifts or drops once: its repeats would put the piece down and
        // lift it again, over and over. A held arrow key goes on moving along the row.
        if (!event->isAutoRepeat())
            press(focus);
        return true;
    }
    if (QWidget *next = m_groups.move(focus, key)) {
        focusElement(next);
        return true;
    }
    return false;
}

void DragLayer::press(QWidget *element)
{
    if (m_lifted)
        dropOn(element);
    else if (m_sources.contains(element))
        lift(element);
    else if (auto *button = qobject_cast<QAbstractButton *>(element))
        button->click(); // a button that Qt's own Tab does not reach, such as a check button
}

void DragLayer::lift(QWidget *source)
{
    m_lifted = source;
    const Speech speech = m_speech.value(source);
    announce(source, speech.lifted ? speech.lifted() : QString());
    updateFrames();
}

void DragLayer::dropOn(QWidget *target)
{
    const QPointer<QWidget> source = m_lifted;
    m_lifted = nullptr;
    updateFrames();
    const auto handlers = m_targets.constFind(target);
    const bool accepted = source && handlers != m_targets.cend() && handlers->dragOver
        && handlers->dragOver(source);
    if (!accepted) {
        announce(target, Spoken::refused);
        Q_EMIT dragFinished(source, nullptr, false);
        return;
    }
    // Said as it was before the drop: a slot dropped on itself holds the same after it.
    const Speech carried = m_speech.value(source);
    const Speech place = m_speech.value(target);
    const QString spoken = Spoken::droppedOn(
        carried.carried ? carried.carried() : QString(), place.place ? place.place() : QString());
    const QPointer<QWidget> guarded = target;
    if (handlers->dragDrop)
        handlers->dragDrop(source);
    announce(guarded, spoken);
    Q_EMIT dragFinished(source, guarded, true);
}

void DragLayer::putDown(const QString &spoken)
{
    if (!m_lifted)
        return;
    const QPointer<QWidget> source = m_lifted;
    m_lifted = nullptr;
    updateFrames();
    if (!spoken.isEmpty())
        announce(QApplication::focusWidget() ? QApplication::focusWidget() : source.data(), spoken);
    Q_EMIT dragFinished(source, nullptr, false);
}

void DragLayer::focusElement(QWidget *element)
{
    if (auto *form = qobject_cast<FormWindow *>(element->window()))
        form->ensureWidgetVisible(element, FocusFrame::margin, FocusFrame::margin);
    element->setFocus(Qt::TabFocusReason);
}

bool DragLayer::switchWindow()
{
    QWidget *active = QApplication::activeWindow();
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        auto *form = qobject_cast<FormWindow *>(window);
        if (form && form != active && form->isVisible() && !form->isMinimized()) {
            form->bringToFront();
            return true;
        }
    }
    return false;
}

void DragLayer::showKeyboard(bool shown)
{
    if (shown == m_keyboardShown)
        return;
    m_keyboardShown = shown;
    updateFrames();
}

void DragLayer::updateFrames()
{
    QWidget *focus = QApplication::focusWidget();
    QWidget *focused = m_keyboardShown && m_groups.contains(focus) ? focus : nullptr;
    QWidget *lifted = m_keyboardShown ? m_lifted.data() : nullptr;
    if (focused && !m_focusFrame)
        m_focusFrame = new FocusFrame(FocusFrame::Kind::Focus);
    if (lifted && !m_liftFrame)
        m_liftFrame = new FocusFrame(FocusFrame::Kind::Lifted);
    if (m_liftFrame)
        m_liftFrame->frame(lifted);
    // The focus frame lies over the lifted one where both frame the same element.
    if (m_focusFrame)
        m_focusFrame->frame(focused);
}

void DragLayer::announce(const QWidget *where, const QString &text) const
{
    if (!where || text.isEmpty())
        return;
    if (auto *form = qobject_cast<FormWindow *>(where->window()))
        form->announce(text);
}
