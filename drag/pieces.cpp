// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drag/pieces.h"

// Keeps the register of drag sources and targets, and carries out drops by passing them to the
// handler stored with the target. Handlers are kept by address and not owned, so each must outlive
// its targets' entries.
void Pieces::addSource(QWidget *source)
{
    m_sources.insert(source);
    connect(source, &QObject::destroyed, this, &Pieces::forget, Qt::UniqueConnection);
}

void Pieces::addTarget(QWidget *target, DropHandler &handler)
{
    m_targets.insert(target, &handler);
    // A widget may be both source and target; the unique connection still calls forget() once,
    // which clears both entries.
    connect(target, &QObject::destroyed, this, &Pieces::forget, Qt::UniqueConnection);
    target->window()->setAcceptDrops(true);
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
    const DropHandler *handler = m_targets.value(target);
    return source && handler && handler->dragOver(target, source);
}

bool Pieces::drop(QWidget *source, const QWidget *target) const
{
    DropHandler *handler = m_targets.value(target);
    // Asked afresh at the drop, so dragDrop() never runs on a refusal.
    if (!source || !handler || !handler->dragOver(target, source))
        return false;
    handler->dragDrop(target, source);
    return true;
}
