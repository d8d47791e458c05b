// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QWidget>

// What a window does with what is dragged over its targets: whether a target takes the dragged
// source, and the drop. As in Qt's own drag and drop, the answer is a virtual function of the
// window's, which the pointer's drops and the keyboard's reach alike through Pieces.
class DropHandler
{
public:
    // Whether target takes source: the target's drag-over handler.
    virtual bool dragOver(const QWidget *target, QWidget *source) const = 0;
    // Drops source on target, which has taken it: the target's drop handler.
    virtual void dragDrop(const QWidget *target, QWidget *source) = 0;

protected:
    ~DropHandler() = default;
};

// The pieces of the program's drags: which widgets are sources, and which are targets, each with
// the handler of its window. Both the pointer's drag (DragLayer) and the keyboard's play
// (KeyboardPlay) ask here alone whether a target takes what is dragged and what a drop does, so
// that their drops reach the handlers the same way. A widget is forgotten as it is destroyed.
class Pieces : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void addSource(QWidget *source);
    // Also lets target's window take the windowing system's drag and drop, which offers a drag
    // only to windows that take drops.
    void addTarget(QWidget *target, DropHandler &handler);

    bool isSource(const QObject *widget) const;
    bool isTarget(const QObject *widget) const;
    // Whether target takes source: what its drag-over handler says; a widget that is no target
    // takes nothing.
    bool accepts(const QWidget *target, QWidget *source) const;
    // Drops source on target if target takes it, asking its drag-over handler and then running its
    // drop handler; whether it was dropped.
    bool drop(QWidget *source, const QWidget *target) const;

private:
    void forget(QObject *widget);

    QSet<const QObject *> m_sources;
    QHash<const QObject *, DropHandler *> m_targets;
};
