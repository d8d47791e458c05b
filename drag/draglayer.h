// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drag/carriedpiece.h"
#include "drag/edgescroll.h"
#include "drag/keyboardplay.h"
#include "drag/narration.h"
#include "drag/pieces.h"
#include "drag/touchends.h"
#include "drag/waylandtouchdrag.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <vector>

class QDropEvent;
class QKeyEvent;
class QMouseEvent;

// Drag and drop within the program, across all of its windows, the way the exercises need it: a
// drag starts the moment the left button goes down on a source (or a source is double-clicked),
// with no movement threshold; the candidate is always the topmost widget under the pointer; it is
// asked whether it accepts on entering, on every move and at release; releasing the left button,
// or pressing and releasing the right one, over an accepting target drops there, the source itself
// included. Releasing anywhere else, Esc, or the program losing the mouse ends the drag with no
// effect. While the drag goes on, the piece is drawn under the finger or pointer with the target
// that would take it marked (CarriedPiece). A drag held near the edge of a window whose elements
// reach past its view scrolls it that way (EdgeScroll); after each step the candidate is the
// widget now under the pointer, asked anew.
//
// The candidate is found inside the window the pointer is in, from that window's own coordinates:
// while the pointer stays in the window where the drag began, in front of the program's others
// there, nothing is asked of the windowing system. Elsewhere the X server is asked which window
// lies under the pointer and where in it, since a window manager may tell other places than it
// gives; a Wayland compositor tells no program that, so there the drag goes on through the
// compositor's own drag and drop, which offers it to the window under the pointer, and the layer
// answers for the program's windows as before.
//
// The layer knows which widgets are sources and which are targets; what a target accepts and what
// a drop does are the target's own handlers. A window registers each target with handlers that
// already know which of its keys the target stands for, so a handler is told only what is dragged
// and reads what that source carries from the source itself.
//
// The keyboard does every drag the mouse does (KeyboardPlay), through the same handlers (Pieces),
// and screen readers are told each of its steps (Narration). The layer itself is the pointer's
// drag; it says nothing.
class DragLayer : public QObject
{
    Q_OBJECT

public:
    using DragOverHandler = Pieces::DragOverHandler;
    using DragDropHandler = Pieces::DragDropHandler;
    using Speech = Narration::Speech;

    // Filters the events of the whole application from now on.
    explicit DragLayer(QObject *parent = nullptr);
    ~DragLayer() override;

    void addSource(QWidget *source);
    void addTarget(QWidget *target, DragOverHandler dragOver, DragDropHandler dragDrop);

    // What screen readers are told when the keyboard lifts an element or drops something on it.
    void setSpeech(QWidget *element, Speech speech)
    {
        m_narration.setSpeech(element, std::move(speech));
    }

    // A window's group of elements for the keyboard, in rows in reading order; a window's groups
    // are walked in the order they are added, before its buttons.
    void addFocusGroup(const FocusGroups::Rows &rows) { m_keyboard.addFocusGroup(rows); }
    // Elements shown to screen readers as one list, named name: a row of keys, a palette.
    void addAccessibleList(const QString &name, const QList<QWidget *> &elements)
    {
        m_keyboard.addAccessibleList(name, elements);
    }

    // Typing one of characters in element's window takes the keyboard's focus to it.
    void setTypedKeys(QWidget *element, const QString &characters)
    {
        m_keyboard.setTypedKeys(element, characters);
    }
    // Whether a target holds nothing yet, for the keyboard's way to the next such target.
    void setHoldsNothing(QWidget *target, std::function<bool()> holdsNothing)
    {
        m_keyboard.setHoldsNothing(target, std::move(holdsNothing));
    }
    // How the keyboard plays window, said once as it first comes up.
    void setHint(QWidget *window, const QString &hint) { m_keyboard.setHint(window, hint); }

    // The source the keyboard has lifted, or nullptr.
    QWidget *lifted() const { return m_keyboard.lifted(); }
    // What Space or Enter does on element (see KeyboardPlay::press).
    void press(QWidget *element) { m_keyboard.press(element); }
    // Whether the keyboard frames are shown: from the first key pressed to the next use of the
    // mouse.
    bool isKeyboardShown() const { return m_keyboard.isShown(); }

    bool isDragging() const { return m_dragging; }
    QWidget *source() const { return m_source; }
    // The widget under the pointer, and whether it accepts what is dragged.
    QWidget *candidate() const { return m_candidate; }
    bool isAccepted() const { return m_accepted; }

    // What a drag carries through the windowing system's drag and drop: nothing but this format,
    // so that only the program's own windows take it.
    static constexpr QLatin1StringView mimeType {"application/x-klaviatura-drag"};

Q_SIGNALS:
    // target is the widget that took the drop; nullptr when the drag ended with no effect.
    void dragFinished(QWidget *source, QWidget *target, bool dropped);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool mouseEvent(QWidget *watched, QMouseEvent *event);
    bool keyEvent(QKeyEvent *event);
    void windowEvent(QObject *watched, QEvent *event);
    bool dropEvent(QWidget *watched, QDropEvent *event);

    void begin(QWidget *source, QMouseEvent *event);
    void follow(QWidget *receiver, QMouseEvent *event);
    void finish(QWidget *receiver, QMouseEvent *event);
    // The widget under a point of window, in its own coordinates, as QWidget::childAt finds it;
    // the window itself where it has no child there.
    QWidget *widgetIn(QWidget *window, QPoint pos);
    // A point of the screen in whichever of the program's windows lies there, in that window's
    // coordinates; no window where none of them does.
    struct Place
    {
        QWidget *window = nullptr;
        QPoint pos;
    };
    Place placeOnScreen(QPoint globalPos);
    // Where the widgets of window lie, for widgetIn.
    void mapWidgets(QWidget *window);
    // Whether pos, in window's coordinates, lies in that window and no other window of the
    // program lies over it there.
    bool onlyIn(QWidget *window, QPoint pos, QPoint globalPos) const;
    void judge(QWidget *candidate);
    // Draws the piece held at pos of window (nullptr: over none of the program's) and marks the
    // candidate if it accepts.
    void showCarried(QWidget *window, QPoint pos);
    // Ends the drag: drops on the candidate if it accepts, with no effect otherwise.
    void drop();
    // Goes on with the drag through the windowing system's drag and drop until it ends there.
    void carryAcross();
    // Ends the drag, if there is one, with no effect.
    void cancel();
    void reset();
    void forget(QObject *widget);

    // The widgets a point of a window may fall on, in window coordinates, each cut to the widgets
    // it lies in, in the order QWidget::childAt looks at them: a child's own children before it,
    // the children above before those below. A move, a resize, a show or hide, a restacking or a
    // new or lost child anywhere in the program makes the map stale.
    struct Spot
    {
        QRect rect;
        QWidget *widget;
    };
    std::vector<Spot> m_spots;
    QPointer<QWidget> m_mapped; // the window m_spots is of
    bool m_mapStale = true;
    bool m_masked = false; // a widget of the window has a mask; then QWidget::childAt answers

    Pieces m_pieces;
    Narration m_narration;
    KeyboardPlay m_keyboard;

    // A Wayland compositor, which keeps where windows are to itself.
    const bool m_acrossByDragAndDrop;
    bool m_dragging = false;
    bool m_carried = false; // the windowing system's drag and drop holds the drag
    bool m_byTouch = false; // a finger holds the drag
    WaylandTouchDrag m_touchDrag;
    TouchEnds m_touchEnds;
    QPointer<QWidget> m_source;
    QPointer<QWidget> m_candidate;
    bool m_accepted = false;
    CarriedPiece m_carriedPiece;
    EdgeScroll m_edgeScroll;
};
