// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include "edgescroll.h"
#include "focusgroups.h"

#include <functional>
#include <vector>

class FocusFrame;
class QDropEvent;
class QKeyEvent;
class QMouseEvent;

// Drag and drop within the program, across all of its windows, the way the exercises need it: a
// drag starts the moment the left button goes down on a source (or a source is double-clicked),
// with no movement threshold; the candidate is always the topmost widget under the pointer; it is
// asked whether it accepts on entering, on every move and at release; releasing the left button,
// or pressing and releasing the right one, over an accepting target drops there, the source itself
// included. Releasing anywhere else, Esc, or the program losing the mouse ends the drag with no
// effect. A drag held near the edge of a window whose elements reach past its view scrolls it that
// way (EdgeScroll); after each step the candidate is the widget now under the pointer, asked anew.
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
// The keyboard does every drag the mouse does. The elements of each window are put in focus groups
// (FocusGroups): Tab and the arrow keys move the focus (a held arrow key goes on), Space or Enter
// lifts the focused source (once, however long the key is held), the keys then take the focus to
// a target in either window (F6 goes to the program's other window), and Space or Enter drops the
// piece there through the target's own handlers, exactly as the mouse drops it; a target that
// refuses it changes nothing. Esc, or the program losing the keyboard, puts the piece down with no
// effect. Every step is told to screen readers through the window's announcer, and a frame shows
// the focused element and the lifted one from the first key pressed until the mouse is used again.
class DragLayer : public QObject
{
    Q_OBJECT

public:
    // A target's handlers, given the dragged source: whether the target accepts it, and the drop.
    using DragOverHandler = std::function<bool(QWidget *source)>;
    using DragDropHandler = std::function<void(QWidget *source)>;

    // Filters the events of the whole application from now on.
    explicit DragLayer(QObject *parent = nullptr);
    ~DragLayer() override;

    void addSource(QWidget *source);
    void addTarget(QWidget *target, DragOverHandler dragOver, DragDropHandler dragDrop);

    // What screen readers are told when the keyboard lifts an element or drops something on it.
    struct Speech
    {
        std::function<QString()> lifted; // a source lifted: "буква Ж взята"
        std::function<QString()> carried; // what a source carries: "буква Ж"
        std::function<QString()> place; // a target, as a drop on it is told: "на <place>"
    };
    void setSpeech(QWidget *element, Speech speech);

    // A window's group of elements for the keyboard, in rows in reading order; a window's groups
    // are walked in the order they are added, before its buttons.
    void addFocusGroup(const FocusGroups::Rows &rows);

    // The source the keyboard has lifted, or nullptr.
    QWidget *lifted() const { return m_lifted; }
    // What Space or Enter does on element: lifts it when nothing is lifted, else drops the
    // lifted piece on it (or puts it down, if element refuses it).
    void press(QWidget *element);
    // Whether the keyboard frames are shown: from the first key pressed to the next use of the
    // mouse.
    bool isKeyboardShown() const { return m_keyboardShown; }

    bool isDragging() const { return m_dragging; }
    QWidget *source() const { return m_source; }
    // The widget under the pointer, and whether it accepts what is dragged.
    QWidget *candidate() const { return m_candidate; }
    bool isAccepted() const { return m_accepted; }

    // What a drag carries through the windowing system's drag and drop: nothing but this format,
    // so that only the program's own windows take it.
    static constexpr QLatin1StringView mimeType {"application/x-klaviatura-drag"};

    // Ends the drag, if there is one, with no effect.
    void cancel();

Q_SIGNALS:
    // target is the widget that took the drop; nullptr when the drag ended with no effect.
    void dragFinished(QWidget *source, QWidget *target, bool dropped);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Target
    {
        DragOverHandler dragOver;
        DragDropHandler dragDrop;
    };

    bool mouseEvent(QWidget *watched, QMouseEvent *event);
    // The keyboard's play, when no mouse drag is under way.
    bool keyPlay(QKeyEvent *event);
    void noteInput(const QEvent *event);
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
    // Ends the drag: drops on the candidate if it accepts, with no effect otherwise.
    void drop();
    // Goes on with the drag through the windowing system's drag and drop until it ends there.
    void carryAcross();
    void reset();
    void forget(QObject *widget);

    void becomeElement(QWidget *element);
    void lift(QWidget *source);
    void dropOn(QWidget *target);
    // Ends the keyboard's lift with no effect; says why, when it is the pupil's doing.
    void putDown(const QString &spoken = {});
    void focusElement(QWidget *element);
    bool switchWindow();
    void showKeyboard(bool shown);
    void updateFrames();
    void announce(const QWidget *where, const QString &text) const;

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

    QSet<QObject *> m_sources;
    QHash<QObject *, Target> m_targets;

    // A Wayland compositor, which keeps where windows are to itself.
    const bool m_acrossByDragAndDrop;
    bool m_dragging = false;
    bool m_carried = false; // the windowing system's drag and drop holds the drag
    QPointer<QWidget> m_source;
    QPointer<QWidget> m_candidate;
    bool m_accepted = false;
    EdgeScroll m_edgeScroll;

    FocusGroups m_groups;
    QHash<QObject *, Speech> m_speech;
    QPointer<QWidget> m_lifted;
    bool m_keyboardShown = false;
    QPoint m_lastMouse;
    QPointer<FocusFrame> m_focusFrame;
    QPointer<FocusFrame> m_liftFrame;
};
