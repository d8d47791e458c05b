// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QWidget>

#include <functional>

// The widgets a drag layer knows: which are sources, and which are targets, with each target's own
// handlers. Whether a target takes what is dragged and what a drop does are asked here alone, so
// that the pointer's drops and the keyboard's reach the handlers the same way.
class Pieces
{
public:
    // A target's handlers, given the dragged source: whether the target accepts it, and the drop.
    using DragOverHandler = std::function<bool(QWidget *source)>;
    using DragDropHandler = std::function<void(QWidget *source)>;

    void addSource(QWidget *source);
    void addTarget(QWidget *target, DragOverHandler dragOver, DragDropHandler dragDrop);
    void forget(QObject *widget);

    bool isSource(const QObject *widget) const;
    bool isTarget(const QObject *widget) const;
    // Whether target takes source: what its drag-over handler says; a widget that is no target
    // takes nothing.
    bool accepts(const QWidget *target, QWidget *source) const;
    // Drops source on target through the target's drop handler.
    void drop(QWidget *source, const QWidget *target) const;

private:
    struct Target
    {
        DragOverHandler dragOver;
        DragDropHandler dragDrop;
    };

    QSet<const QObject *> m_sources;
    QHash<const QObject *, Target> m_targets;
};
