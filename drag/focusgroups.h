// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <vector>

// How the keyboard walks through the elements of the program's windows. A window's elements come
// in groups (its palette, its keyboard), each group a list of rows in reading order. Tab and
// Shift+Tab go from group to group and on to the window's own buttons; the arrow keys go along a
// row, Up and Down to the nearest element of the row above or below, Home and End to a row's ends.
// A group remembers the element last focused in it, and Tab comes back to that one.
//
// The elements never take the focus by Qt's own Tab chain or by a click (their focus policy stays
// as the windows set it); only these moves give it to them.
class FocusGroups
{
public:
    using Rows = QList<QList<QWidget *>>;

    /* every row holds at least one widget; all of them lie in one window */
    void add(const Rows &rows);

    bool contains(const QWidget *widget) const;

    // Where a key pressed while from has the focus takes it: an element of from's group for the
    // arrow keys, Home and End, or from itself where the row or the group ends there; nullptr for
    // any other key, or when from is no element.
    QWidget *move(const QWidget *from, int key) const;

    // Where Tab (forward) or Shift+Tab takes the focus in window, from focus: the next group's
    // element, or a button of the window that Qt's own Tab reaches. nullptr when Qt's own Tab is
    // to go on as it always did: from no focus at all into a window that has buttons to offer.
    QWidget *tab(QWidget *window, const QWidget *focus, bool forward) const;

    // Notes that widget, an element, now has the focus, so its group comes back to it.
    void focused(QWidget *widget);

    // Every element of window's groups, in the order of the groups, row by row.
    QList<QWidget *> elementsOf(const QWidget *window) const;

private:
    struct Place
    {
        int group = -1;
        int row = -1;
        int column = -1;
    };
    struct Group
    {
        QList<QList<QPointer<QWidget>>> rows;
        QPointer<QWidget> current;
    };

    Place placeOf(const QWidget *widget) const;
    QWidget *entry(const Group &group) const;
    QList<int> groupsOf(const QWidget *window) const;
    QList<QWidget *> buttonsOf(QWidget *window) const;

    std::vector<Group> m_groups;
};
