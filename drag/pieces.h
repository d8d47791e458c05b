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

// The widgets a drag layer knows: which are sources, and which are targets, each with the handler
// of its window. Whether a target takes what is dragged and what a drop does are asked here alone,
// so that the pointer's drops and the keyboard's reach the handlers the same way.
class Pieces
{
public:
    void addSource(QWidget *source);
    void addTarget(QWidget *target, DropHandler &handler);
    void forget(QObject *widget);

    bool isSource(const QObject *widget) const;
    bool isTarget(const QObject *widget) const;
    // Whether target takes source: what its drag-over handler says; a widget that is no target
    // takes nothing.
    bool accepts(const QWidget *target, QWidget *source) const;
    // Drops source on target if target takes it, asking its drag-over handler and then running its
    // drop handler; whether it was dropped.
    bool drop(QWidget *source, const QWidget *target) const;

private:
    QSet<const QObject *> m_sources;
    QHash<const QObject *, DropHandler *> m_targets;
};
