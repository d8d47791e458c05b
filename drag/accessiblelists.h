// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAccessible>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QAccessibleInterface;
class QObject;

// The structure screen readers are given of a window's elements: each row of keys, and each
// palette, is a list of its elements, so that a screen reader says which row the focus came to
// and reads each element as an item of it rather than as one more button of a field of them. The
// lists are interfaces of their own, with no widget: they stand in the elements' parent widget
// where their first element stood, and the elements are their items.
class AccessibleLists
{
public:
    AccessibleLists() = default;
    AccessibleLists(const AccessibleLists &) = delete;
    AccessibleLists &operator=(const AccessibleLists &) = delete;
    ~AccessibleLists();

    /* elements are not empty, share one parent widget and are in no list yet */
    void add(const QString &name, const QList<QWidget *> &elements);
    // The list element is an item of, or nullptr.
    QAccessibleInterface *listOf(const QObject *element) const;
    void forget(const QObject *element);

    // The interface of a widget that holds lists, for Qt's factory; nullptr for any other.
    static QAccessibleInterface *containerInterface(QObject *object);

private:
    QHash<const QObject *, QAccessible::Id> m_listOf;
    QList<QAccessible::Id> m_lists;
    QList<QPointer<QWidget>> m_containers;
};
