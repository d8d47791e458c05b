// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drag/carriedpiece.h"
#include "drag/edgescroll.h"
#include "drag/keyboardplay.h"
#include "drag/pieces.h"
#include "drag/touchends.h"
#include "drag/waylandtouchdrag.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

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
// a drop does are its window's handlers (DropHandler), told the target and what is dragged, which
// read what that source carries from the source itself. At release the target under the pointer
// is asked once more and dropped on in the same call.
//
// The keyboard does every drag the mouse does (KeyboardPlay), through the same handlers (Pieces),
// and screen readers are told each of its steps. The layer itself is the pointer's drag; it says
// nothing.
class DragLayer : public QObject
{
    Q_OBJECT

public:
    // Filters the events of the whole application from now on, and hands keyboard every event and
    // the keys that the pointer's drag does not take.
    DragLayer(const Pieces &pieces, KeyboardPlay &keyboard, QObject *parent = nullptr);
    ~DragLayer() override;

    bool isDragging() const { return m_dragging; }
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
    // Where a point of window, which the pointer is at, lies: in window, in another of the
    // program's windows, or in none; also none where only the compositor knows.
    struct Place
    {
        QWidget *window = nullptr;
        QPoint pos;
    };
    Place placeOf(QWidget *window, QPoint pos, QPoint globalPos);
    // The widget under a point of window, in its own coordinates, as QWidget::childAt finds it;
    // the window itself where it has no child there.
    QWidget *widgetIn(QWidget *window, QPoint pos);
    // A point of the screen in whichever of the program's windows lies there, in that window's
    // coordinates; no window where none of them does.
    Place placeOnScreen(QPoint globalPos);
    // Whether pos, in window's coordinates, lies in that window and no other window of the
    // program lies over it there.
    bool onlyIn(QWidget *window, QPoint pos, QPoint globalPos) const;
    void judge(QWidget *candidate);
    // Draws the piece held at pos of window (nullptr: over none of the program's) and marks the
    // candidate if it accepts.
    void showCarried(QWidget *window, QPoint pos);
    // Ends the drag: drops on target if it takes the source, with no effect otherwise; whether it
    // was dropped.
    bool drop(QWidget *target);
    // Goes on with the drag through the windowing system's drag and drop until it ends there.
    void carryAcross();
    // Ends the drag, if there is one, with no effect.
    void cancel();
    void reset();
    void sourceDestroyed(QObject *source);

    const Pieces &m_pieces;
    KeyboardPlay &m_keyboard;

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
