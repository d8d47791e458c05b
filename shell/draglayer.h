// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>

class QKeyEvent;
class QMouseEvent;

// Drag and drop within the program, across all of its windows, the way the exercises need it: a
// drag starts the moment the left button goes down on a source (or a source is double-clicked),
// with no movement threshold; the candidate is always the topmost widget under the pointer; it is
// asked whether it accepts on entering, on every move and at release; releasing the left button,
// or pressing and releasing the right one, over an accepting target drops there, the source itself
// included. Releasing anywhere else, Esc, or the program losing the mouse ends the drag with no
// effect.
//
// The layer knows which widgets are sources and which are targets; what a target accepts and what
// a drop does are the target's own handlers. A window registers each target with handlers that
// already know which of its keys the target stands for, so a handler is told only what is dragged
// and reads what that source carries from the source itself.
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

    bool isDragging() const { return m_dragging; }
    QWidget *source() const { return m_source; }
    // The widget under the pointer, and whether it accepts what is dragged.
    QWidget *candidate() const { return m_candidate; }
    bool isAccepted() const { return m_accepted; }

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

    bool mouseEvent(QObject *watched, QMouseEvent *event);
    bool keyEvent(QKeyEvent *event);
    void windowEvent(QObject *watched, QEvent *event);

    void begin(QWidget *source, QPoint globalPos);
    void follow(QPoint globalPos);
    void finish(QPoint globalPos);
    void reset();
    void forget(QObject *widget);

    QSet<QObject *> m_sources;
    QHash<QObject *, Target> m_targets;

    bool m_dragging = false;
    QPointer<QWidget> m_source;
    QPointer<QWidget> m_candidate;
    bool m_accepted = false;
};
