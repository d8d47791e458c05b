// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drag/accessiblelists.h"
#include "drag/focusgroups.h"
#include "drag/narration.h"

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>

class FocusFrame;
class FormWindow;
class Pieces;
class QAccessibleInterface;
class QKeyEvent;

// The keyboard's way to do every drag the mouse does. The elements of each window are put in focus
// groups (FocusGroups): Tab and the arrow keys move the focus (a held arrow key goes on), Space or
// Enter lifts the focused source (once, however long the key is held), the keys then take the
// focus to a target in either window (F6 goes to the program's other window), and Space or Enter
// drops the piece there through the target's own handlers, exactly as the mouse drops it; a target
// that refuses it changes nothing. A character typed on a target with nothing lifted does both at
// once with the source it chooses. Esc puts the piece down with no effect. A frame shows the
// focused element and the lifted one from the first key pressed until the mouse is used again, and
// every step is told through the narration.
//
// The drag layer hands the play every event it sees and the keys the pointer's drag does not take;
// a window sets up its elements here.
//
// To screen readers every element is an item of a list (a row of keys, a palette), focusable by
// this play, whose press does what Space does on it; the lifted one is pressed. An element in no
// list is a button.
class KeyboardPlay : public QObject
{
    Q_OBJECT

public:
    using Speech = Narration::Speech;

    explicit KeyboardPlay(const Pieces &pieces, QObject *parent = nullptr);
    ~KeyboardPlay() override;

    // The accessible interface Qt's factory gives every element of any play.
    static QAccessibleInterface *accessibleInterface(const QString &className, QObject *object);

    // A window's group of elements, in rows in reading order; a window's groups are walked in the
    // order they are added. Each source or target in it becomes an element of the play, to the
    // keyboard and to screen readers; a button that takes no focus of its own is reached too.
    void addFocusGroup(const FocusGroups::Rows &rows);
    // What screen readers are told when the keyboard lifts element or drops something on it.
    void setSpeech(QWidget *element, Speech speech);
    // Shows elements to screen readers as one list, named name (see AccessibleLists).
    void addAccessibleList(const QString &name, const QList<QWidget *> &elements);
    const AccessibleLists &accessibleLists() const { return m_lists; }
    // Typing one of the characters anywhere in element's window takes the focus to it; the first
    // is the element's own, which wins over another's that is typed alike. Typed with the focus on
    // a target and nothing lifted, it drops element there instead, as lifting it and dropping it
    // on the focused target would, and the focus stays.
    void setTypedKeys(QWidget *element, const QString &characters);
    // Whether a target holds nothing yet: Page Down takes the focus to the next one that does.
    void setHoldsNothing(QWidget *target, std::function<bool()> holdsNothing);
    // Said once after the window's task (see FormWindow::setTask), as window first becomes
    // active, and again with it whenever F1 is pressed in it.
    void setHint(QWidget *window, const QString &hint);
    // Said in window when Page Down finds no target there that holds nothing.
    void setNoneLeft(QWidget *window, const QString &noneLeft);

    QWidget *lifted() const { return m_lifted; }
    // What a screen reader is told of element while a piece is lifted: what is carried, or that
    // element refuses it; nothing when nothing is lifted.
    QString carrying(QWidget *element) const;

    // What Space or Enter does on element: lifts it when nothing is lifted, else drops the
    // lifted piece on it (or puts it down, if element refuses it).
    void press(QWidget *element);
    // Ends the lift with no effect; it is told, unless the program is ending.
    enum class Telling { Silently, AsCancelled };
    void putDown(Telling telling);

    // Every event the drag layer sees, to learn which of the mouse and the keyboard is in use.
    void noteInput(const QEvent *event);
    // A key pressed while the mouse holds no drag; whether the play took it.
    bool keyEvent(QKeyEvent *event);
    // A window hidden or activated.
    void windowEvent(const QObject *watched, const QEvent *event);

Q_SIGNALS:
    // target is the widget that took the drop; nullptr when the lift ended with no effect.
    void finished(QWidget *source, QWidget *target, bool dropped);

private:
    void becomeElement(QWidget *element);
    // Connects element's end to forget, once.
    void follow(QWidget *element);
    void forget(QObject *element);
    // Lifts source, untold: a press tells it, a character typed on a target tells only the drop.
    void lift(QWidget *source);
    void dropOn(QWidget *target);
    void focusElement(QWidget *element);
    FormWindow *otherWindow() const;
    void switchWindow();
    void introduce(const QWidget *window) const;
    QWidget *typedIn(const QWidget *window, const QKeyEvent *event) const;
    void focusNextEmpty(QWidget *window, const QWidget *focus);
    void showFrames(bool shown);
    void updateFrames();

    const Pieces &m_pieces;
    Narration m_narration;
    FocusGroups m_groups;
    AccessibleLists m_lists;
    // In the order they are set, so that which element a character takes the focus to never
    // depends on where a hash put them.
    QList<std::pair<const QObject *, QString>> m_typedKeys;
    QHash<const QObject *, std::function<bool()>> m_holdsNothing;
    QHash<const QObject *, QString> m_hints;
    QSet<const QObject *> m_hinted;
    QHash<const QObject *, QString> m_noneLeft;
    QPointer<QWidget> m_lifted;
    // The element whose row's end was last told, so that a held arrow key tells it once.
    QPointer<QWidget> m_edgeTold;
    bool m_shown = false;
    bool m_switchOnRelease = false;
    QPoint m_lastMouse;
    QPointer<FocusFrame> m_focusFrame;
    QPointer<FocusFrame> m_liftFrame;
};
