// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drag/pieces.h"

void Pieces::addSource(QWidget *source)
{
    m_sources.insert(source);
}

// Adding a target again replaces both its handlers. The sources are kept apart, so one widget can
// be both.
void Pieces::addTarget(QWidget *target, DragOverHandler dragOver, DragDropHandler dragDrop)
{
    m_targets.insert(target, {std::move(dragOver), std::move(dragDrop)});
}

void Pieces::forget(QObject *widget)
{
    m_sources.remove(widget);
    m_targets.remove(widget);
}

bool Pieces::isSource(const QObject *widget) const
{
    return m_sources.contains(widget);
}

bool Pieces::isTarget(const QObject *widget) const
{
    return m_targets.contains(widget);
}

bool Pieces::accepts(const QWidget *target, QWidget *source) const
{
    const auto found = m_targets.constFind(target);
    // The handler is asked last, so it never receives a null source; a target without a drag-over
    // handler refuses everything.
    return source && found != m_targets.cend() && found->dragOver && found->dragOver(source);
}

void Pieces::drop(QWidget *source, const QWidget *target) const
{
    // A copy: the drop may make the window forget the target.
    const DragDropHandler dragDrop = m_targets.value(target).dragDrop;
    // Acceptance is not checked here: callers ask accepts() first. An unknown target yields an
    // empty handler, and nothing happens.
    if (dragDrop && source)
        dragDrop(source);
}
