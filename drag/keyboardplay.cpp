// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drag/keyboardplay.h"

#include "drag/focusframe.h"
#include "drag/narration.h"
#include "drag/pieces.h"
#include "widgets/formwindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The play an element belongs to, kept on the element so that its accessible interface finds it.
constexpr char playProperty[] = "klaviatura_keyboardPlay";

KeyboardPlay *playOf(const QObject *element)
{
    return qobject_cast<KeyboardPlay *>(element->property(playProperty).value<QObject *>());
}

// A source or target to screen readers: an item of its list (a button, when it is in none),
// focusable by the keyboard's play, whose press does what Space does on it (lift it, or drop the
// lifted piece on it); the lifted one is pressed.
class ElementInterface : public QAccessibleWidget
{
public:
    explicit ElementInterface(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Button)
    { }

    QAccessible::Role role() const override
    {
        return list() ? QAccessible::ListItem : QAccessible::Button;
    }
    QAccessibleInterface *parent() const override
    {
        QAccessibleInterface *in = list();
        return in ? in : QAccessibleWidget::parent();
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = true;
        state.focused = widget()->hasFocus();
        const KeyboardPlay *play = playOf(widget());
        state.pressed = play && play->lifted() == widget();
        return state;
    }
    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        const KeyboardPlay *play = playOf(widget());
        if (t != QAccessible::Description || !play)
            return text;
        // What is carried, told on every move while it is and as the pupil asks where they are.
        const QString carrying = play->carrying(widget());
        if (carrying.isEmpty())
            return text;
        return text.isEmpty() ? carrying : text + u", "_s + carrying;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &actionName) override
    {
        KeyboardPlay *play = playOf(widget());
        if (actionName != pressAction() || !play)
            return;
        widget()->setFocus(Qt::OtherFocusReason);
        play->press(widget());
    }

private:
    QAccessibleInterface *list() const
    {
        const KeyboardPlay *play = playOf(widget());
        return play ? play->accessibleLists().listOf(widget()) : nullptr;
    }
};

// A button that only this play's keys give the focus to, such as a check button Qt's own Tab does
// not reach: to screen readers as Qt's own buttons are, and focusable.
constexpr char reachedProperty[] = "klaviatura_reachedByKeyboard";

class ReachedButtonInterface : public QAccessibleWidget
{
public:
    explicit ReachedButtonInterface(QAbstractButton *button)
        : QAccessibleWidget(button, QAccessible::Button)
    { }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = true;
        state.focused = widget()->hasFocus();
        state.pressed = button()->isDown();
        return state;
    }
    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            text = button()->text();
        return text;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction() && button()->isEnabled())
            button()->click();
    }

private:
    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }
};

// Drops an interface made before the widget came to need another, so the next to ask gets that.
template<typename Interface>
void remakeInterface(QWidget *widget)
{
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget);
        made && !dynamic_cast<Interface *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

bool isPress(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Space || event->key() == Qt::Key_Return
        || event->key() == Qt::Key_Enter;
}

bool isMove(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down
        || key == Qt::Key_Home || key == Qt::Key_End;
}

Narration::Edge edgeOf(int key)
{
    switch (key) {
    case Qt::Key_Up:
        return Narration::Edge::Top;
    case Qt::Key_Down:
        return Narration::Edge::Bottom;
    case Qt::Key_Left:
    case Qt::Key_Home:
        return Narration::Edge::RowStart;
    default:
        return Narration::Edge::RowEnd;
    }
}

} // namespace

KeyboardPlay::KeyboardPlay(const Pieces &pieces, QObject *parent)
    : QObject(parent)
    , m_pieces(pieces)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        m_groups.focused(now);
        updateFrames();
    });
}

KeyboardPlay::~KeyboardPlay()
{
    // A frame not yet shown on a window has no parent to delete it.
    for (FocusFrame *frame : {m_focusFrame.data(), m_liftFrame.data()})
        if (frame && !frame->parent())
            delete frame;
}

QAccessibleInterface *KeyboardPlay::accessibleInterface(const QString &, QObject *object)
{
    if (object->isWidgetType() && playOf(object))
        return new ElementInterface(static_cast<QWidget *>(object));
    if (auto *button = qobject_cast<QAbstractButton *>(object);
        button && button->property(reachedProperty).toBool())
        return new ReachedButtonInterface(button);
    return AccessibleLists::containerInterface(object);
}

void KeyboardPlay::addFocusGroup(const FocusGroups::Rows &rows)
{
    m_groups.add(rows);
    for (const QList<QWidget *> &row : rows)
        for (QWidget *widget : row) {
            follow(widget);
            if (m_pieces.isSource(widget) || m_pieces.isTarget(widget)) {
                becomeElement(widget);
            } else if (qobject_cast<QAbstractButton *>(widget)
                && widget->focusPolicy() == Qt::NoFocus) {
                widget->setProperty(reachedProperty, true);
                remakeInterface<ReachedButtonInterface>(widget);
            }
        }
}

void KeyboardPlay::setSpeech(QWidget *element, Speech speech)
{
    follow(element);
    m_narration.setSpeech(element, std::move(speech));
}

void KeyboardPlay::addAccessibleList(const QString &name, const QList<QWidget *> &elements)
{
    for (QWidget *element : elements)
        follow(element);
    m_lists.add(name, elements);
}

void KeyboardPlay::becomeElement(QWidget *element)
{
    if (playOf(element) == this)
        return;
    element->setProperty(playProperty, QVariant::fromValue<QObject *>(this));
    // Setting a name or description already made the element's accessible interface, as what it
    // was before it became an element; the next to ask gets the element's.
    remakeInterface<ElementInterface>(element);
}

void KeyboardPlay::setTypedKeys(QWidget *element, const QString &characters)
{
    follow(element);
    const auto isElement = [element](const auto &typed) { return typed.first == element; };
    m_typedKeys.removeIf(isElement);
    m_typedKeys.append({element, characters.toUpper()});
}

void KeyboardPlay::setHoldsNothing(QWidget *target, std::function<bool()> holdsNothing)
{
    follow(target);
    m_holdsNothing.insert(target, std::move(holdsNothing));
}

void KeyboardPlay::setHint(QWidget *window, const QString &hint)
{
    follow(window);
    m_hints.insert(window, hint);
}

void KeyboardPlay::introduce(const QWidget *window) const
{
    // Read as one: the window's task, then its hint.
    auto *form = qobject_cast<FormWindow *>(window->window());
    FormWindow::OneAnnouncement one(form);
    if (form)
        m_narration.hint(window, form->task());
    m_narration.hint(window, m_hints.value(window));
}

void KeyboardPlay::setNoneLeft(QWidget *window, const QString &noneLeft)
{
    follow(window);
    m_noneLeft.insert(window, noneLeft);
}

QString KeyboardPlay::carrying(QWidget *element) const
{
    if (!m_lifted || element == m_lifted)
        return {};
    // A tile or a letter refuses it as a key does that takes no such piece.
    return m_narration.carrying(m_lifted, !m_pieces.accepts(element, m_lifted));
}

void KeyboardPlay::follow(QWidget *element)
{
    connect(element, &QObject::destroyed, this, &KeyboardPlay::forget, Qt::UniqueConnection);
}

void KeyboardPlay::forget(QObject *element)
{
    m_typedKeys.removeIf([element](const auto &typed) { return typed.first == element; });
    m_holdsNothing.remove(element);
    m_hints.remove(element);
    m_hinted.remove(element);
    m_noneLeft.remove(element);
    m_lists.forget(element);
    m_narration.forget(element);
    // Elements go with their windows, as the program ends.
    if (element == m_lifted.data())
        putDown(Telling::Silently);
}

void KeyboardPlay::noteInput(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        showFrames(true);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The mouse takes over from the keyboard: what the keyboard held is put down.
        putDown(Telling::AsCancelled);
        showFrames(false);
        break;
    case QEvent::MouseMove: {
        // Qt makes moves of its own when windows change under a pointer that stands still.
        const QPoint at = static_cast<const QMouseEvent *>(event)->globalPosition().toPoint();
        if (at != m_lastMouse)
            showFrames(false);
        m_lastMouse = at;
        break;
    }
    default:
        break;
    }
}

bool KeyboardPlay::keyEvent(QKeyEvent *event)
{
    // F6 goes to the other window as it is let go. Orca 48 hears of a key after the program does,
    // and of a window that came up before the key it echoes: that echo cut off the window's name.
    if (event->type() == QEvent::KeyRelease && event->key() == Qt::Key_F6 && m_switchOnRelease
        && !event->isAutoRepeat()) {
        m_switchOnRelease = false;
        switchWindow();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    QWidget *focus = QApplication::focusWidget();
    QWidget *window = focus ? focus->window() : QApplication::activeWindow();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();

    if (key == Qt::Key_F6 && modifiers == Qt::NoModifier) {
        m_switchOnRelease = otherWindow() != nullptr;
        return m_switchOnRelease;
    }
    if (key == Qt::Key_Escape && m_lifted) {
        putDown(Telling::AsCancelled);
        return true;
    }
    // The window's introduction has been heard, or cut off by the pupil: from now on the window
    // is described by its task.
    if (auto *form = qobject_cast<FormWindow *>(window); form && m_hinted.contains(window))
        form->taskTold();
    if (key == Qt::Key_F1 && modifiers == Qt::NoModifier && m_hints.contains(window)) {
        introduce(window);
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
        return true;
    }
    if (key == Qt::Key_PageDown && modifiers == Qt::NoModifier && window) {
        focusNextEmpty(window, focus);
        return true;
    }
    if (QWidget *typed = typedIn(window, event)) {
        // Typed on a key with nothing lifted, the character's piece goes onto the key as lifting it
        // and dropping it there would. The focus stays on the key: a screen reader would cut the
        // drop's words off to say the focus moved. A held character puts its piece down once.
        if (!m_lifted && m_pieces.isTarget(focus)) {
            if (!event->isAutoRepeat()) {
                lift(typed);
                dropOn(focus);
            }
        } else {
            focusElement(typed);
        }
        return true;
    }
    // In a window with nothing focused yet an arrow key, Home, End, Space or Enter goes where Tab
    // would, so that the first key the pupil tries tells where they are.
    if (!focus && window && modifiers == Qt::NoModifier && (isMove(key) || isPress(event))) {
        QWidget *first = m_groups.tab(window, nullptr, true);
        if (!first)
            return false;
        focusElement(first);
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
        // At a row's end the focus stays, and a screen reader would say nothing: that is told,
        // once for a held key.
        if (next != focus) {
            m_edgeTold = nullptr;
        } else if (m_lists.listOf(focus) && (!event->isAutoRepeat() || m_edgeTold != focus)) {
            m_narration.edge(focus, edgeOf(key));
            m_edgeTold = focus;
        }
        focusElement(next);
        return true;
    }
    return false;
}

void KeyboardPlay::windowEvent(const QObject *watched, const QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide) {
        // The pupil leaves the window after its introduction: coming back, it is described by its
        // task, which screen readers such as Orca 43 read with its title then.
        auto *form = qobject_cast<FormWindow *>(const_cast<QObject *>(watched));
        if (form && m_hinted.contains(watched))
            form->taskTold();
    }
    if (event->type() == QEvent::WindowActivate) {
        // Told once the events that came with the activation are handled, the window's first
        // paint among them. Showing the note is the first show of a widget in a window that has
        // the pointer, for which Qt asks the windowing system where the pointer is: a round trip
        // that would wait for all that the window's show has queued.
        // Qt tells every widget of the window; the window speaks for them.
        const auto *activated = static_cast<const QWidget *>(watched);
        if (!activated->isWindow())
            return;
        const bool introduced = !m_hinted.contains(watched) && m_hints.contains(watched);
        if (introduced)
            m_hinted.insert(watched);
        if (!introduced && !m_lifted)
            return;
        const QPointer window = activated;
        QTimer::singleShot(0, this, [this, window, introduced] {
            if (!window)
                return;
            FormWindow::OneAnnouncement one(qobject_cast<FormWindow *>(window->window()));
            if (introduced)
                introduce(window);
            // A piece carried into the window (by F6, or back from another program) is told,
            // unless the element the focus comes back to says it.
            QWidget *focus = window->focusWidget();
            if (m_lifted && (!m_groups.contains(focus) || carrying(focus).isEmpty()))
                m_narration.carried(window, m_lifted);
        });
        return;
    }
    // A lift cannot go on once the lifted piece's window is closed; a window minimised, or left
    // for the other, keeps it for the pupil's return, and so does one that comes back at once.
    if (m_lifted && watched == m_lifted->window() && event->type() == QEvent::Hide
        && !event->spontaneous()) {
        const auto *form = qobject_cast<const FormWindow *>(watched);
        if (!form || !form->isReappearing())
            putDown(Telling::AsCancelled);
    }
}

void KeyboardPlay::press(QWidget *element)
{
    if (auto *button = qobject_cast<QAbstractButton *>(element)) {
        // A button that Qt's own Tab does not reach, such as a check button: clicked, also while a
        // piece is lifted, which stays lifted; that is told after what the click tells.
        const QPointer<QWidget> lifted = m_lifted;
        FormWindow::OneAnnouncement one(qobject_cast<FormWindow *>(button->window()));
        button->click();
        if (lifted && m_lifted == lifted)
            m_narration.carried(button, lifted);
    } else if (m_lifted) {
        dropOn(element);
    } else if (m_pieces.isSource(element)) {
        lift(element);
        m_narration.lifted(element);
    }
}

void KeyboardPlay::lift(QWidget *source)
{
    m_lifted = source;
    updateFrames();
}

void KeyboardPlay::dropOn(QWidget *target)
{
    const QPointer<QWidget> source = m_lifted;
    m_lifted = nullptr;
    updateFrames();
    // Told in the words of before the drop; said once it is done.
    const QString drop = m_narration.dropOf(source, target);
    const QPointer<QWidget> guarded = target;
    if (!m_pieces.drop(source, target)) {
        m_narration.refused(target);
        Q_EMIT finished(source, nullptr, false);
        return;
    }
    m_narration.dropped(guarded, drop);
    Q_EMIT finished(source, guarded, true);
}

void KeyboardPlay::putDown(Telling telling)
{
    if (!m_lifted)
        return;
    const QPointer<QWidget> source = m_lifted;
    m_lifted = nullptr;
    updateFrames();
    if (telling == Telling::AsCancelled) {
        QWidget *focus = QApplication::focusWidget();
        m_narration.cancelled(focus ? focus : source.data());
    }
    Q_EMIT finished(source, nullptr, false);
}

void KeyboardPlay::focusElement(QWidget *element)
{
    const bool first = !element->window()->focusWidget();
    if (auto *form = qobject_cast<FormWindow *>(element->window()))
        form->ensureWidgetVisible(element, FocusFrame::margin, FocusFrame::margin);
    element->setFocus(Qt::TabFocusReason);
    // Whichever key gave it, the window's first focus is told (see Narration::firstFocus).
    if (first) {
        const QAccessibleInterface *list = m_lists.listOf(element);
        m_narration.firstFocus(element, list ? list->text(QAccessible::Name) : QString());
    }
}

QWidget *KeyboardPlay::typedIn(const QWidget *window, const QKeyEvent *event) const
{
    const QString text = event->text();
    if (!window || text.size() != 1 || !text.front().isPrint() || text.front().isSpace()
        || (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)))
        return nullptr;
    const QChar typed = text.front().toUpper();
    // An element's own character comes before a character typed at its place on another layout
    // ("." is the dot's own, and Ю's on a Latin layout).
    QWidget *found = nullptr;
    for (const auto &[object, characters] : m_typedKeys) {
        auto *element = static_cast<QWidget *>(const_cast<QObject *>(object));
        if (element->window() != window || !characters.contains(typed))
            continue;
        if (characters.front() == typed)
            return element;
        found = found ? found : element;
    }
    return found;
}

void KeyboardPlay::focusNextEmpty(QWidget *window, const QWidget *focus)
{
    const QList<QWidget *> elements = m_groups.elementsOf(window);
    const qsizetype from = elements.indexOf(focus);
    for (qsizetype step = 1; step <= elements.size(); ++step) {
        QWidget *element = elements.at((from + step) % elements.size());
        const auto holdsNothing = m_holdsNothing.constFind(element);
        if (holdsNothing != m_holdsNothing.cend() && (*holdsNothing)()) {
            focusElement(element);
            return;
        }
    }
    m_narration.noneLeft(focus ? focus : window, m_noneLeft.value(window));
}

FormWindow *KeyboardPlay::otherWindow() const
{
    QWidget *active = QApplication::activeWindow();
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        auto *form = qobject_cast<FormWindow *>(window);
        if (form && form != active && form->isVisible() && !form->isMinimized())
            return form;
    }
    return nullptr;
}

void KeyboardPlay::switchWindow()
{
    if (FormWindow *form = otherWindow())
        form->bringToFront();
}

void KeyboardPlay::showFrames(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    if (!shown) {
        // The style's own focus ring, which Qt draws once Tab has been used in a window, goes with
        // the program's frames when the mouse takes over.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->testAttribute(Qt::WA_KeyboardFocusChange)) {
                window->setAttribute(Qt::WA_KeyboardFocusChange, false);
                if (QWidget *focus = window->focusWidget())
                    focus->update();
            }
    }
    updateFrames();
}

void KeyboardPlay::updateFrames()
{
    QWidget *focus = QApplication::focusWidget();
    QWidget *focused = m_shown && m_groups.contains(focus) ? focus : nullptr;
    QWidget *lifted = m_shown ? m_lifted.data() : nullptr;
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
