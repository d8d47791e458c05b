// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drag/focusgroups.h"

#include <cstdlib>
#include <limits>

namespace {

// Window coordinates let elements with different parents be compared.
int centreX(const QWidget *widget)
{
    return widget->mapTo(widget->window(), widget->rect().center()).x();
}

} // namespace

void FocusGroups::add(const Rows &rows)
{
    Group group;
    for (const QList<QWidget *> &row : rows) {
        // Guarded pointers turn null when a widget is deleted, while the rows keep their shape and
        // the other elements their columns.
        QList<QPointer<QWidget>> kept;
        for (QWidget *widget : row)
            kept.append(widget);
        group.rows.append(kept);
    }
    m_groups.push_back(std::move(group));
}

bool FocusGroups::contains(const QWidget *widget) const
{
    return widget && placeOf(widget).group >= 0;
}

// Finds the row and column of the focused element, then picks the neighbour from the stored rows.
// It only answers where to go; moving the focus and calling focused() are left to the caller.
QWidget *FocusGroups::move(const QWidget *from, int key) const
{
    const Place place = placeOf(from);
    if (place.group < 0)
        return nullptr;
    const auto &rows = m_groups[std::size_t(place.group)].rows;
    const auto &row = rows[place.row];
    switch (key) {
    case Qt::Key_Left:
        // Clamping the column makes Left on the first element, and Right on the last, return the
        // element itself.
        return row[std::max(0, place.column - 1)];
    case Qt::Key_Right:
        return row[std::min(int(row.size()) - 1, place.column + 1)];
    case Qt::Key_Home:
        return row.first();
    case Qt::Key_End:
        return row.last();
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int next = place.row + (key == Qt::Key_Up ? -1 : 1);
        // Above the first row or below the last there is nowhere to go, so the element itself is
        // returned.
        if (next < 0 || next >= rows.size())
            return row[place.column];
        // The rows are staggered: the key straight above or below is the one nearest across.
        const int x = centreX(from);
        QWidget *nearest = nullptr;
        int distance = std::numeric_limits<int>::max();
        for (QWidget *candidate : rows[next]) {
            // The strict comparison lets the earlier candidate win a tie: from a centre at 40,
            // centres at 20 and 60 are both 20 away, and the one listed first is taken.
            if (const int d = std::abs(centreX(candidate) - x); d < distance) {
                nearest = candidate;
                distance = d;
            }
        }
        return nearest;
    }
    default:
        return nullptr;
    }
}

// Builds one ring of stops, finds where the focus stands in it and goes one stop on or back,
// wrapping at the ends.
QWidget *FocusGroups::tab(QWidget *window, const QWidget *focus, bool forward) const
{
    const QList<int> groups = groupsOf(window);
    const QList<QWidget *> buttons = buttonsOf(window);
    // The stops in reading order: each group once, then the buttons.
    QList<QWidget *> stops;
    for (int group : groups)
        stops.append(entry(m_groups[std::size_t(group)]));
    stops.append(buttons);
    if (stops.isEmpty())
        return nullptr;

    int at = -1;
    // Any element of a group counts as that group's single stop. If its group belongs to another
    // window, indexOf() gives -1, as though nothing here had the focus.
    if (const Place place = placeOf(focus); place.group >= 0)
        at = int(groups.indexOf(place.group));
    else if (const qsizetype button = buttons.indexOf(focus); button >= 0)
        at = int(groups.size() + button);
    if (at < 0) {
        // With no known starting stop, nullptr leaves the move to Qt if there are buttons;
        // otherwise the ring is entered at its first or last group.
        if (!buttons.isEmpty())
            return nullptr;
        return forward ? stops.first() : stops.last();
    }
    const int count = int(stops.size());
    // Adding count - 1 is one step back without a negative remainder: with 4 stops, Shift+Tab from
    // stop 0 gives (0 + 3) % 4 = 3.
    return stops[(at + (forward ? 1 : count - 1)) % count];
}

// A widget outside the groups changes nothing, so each group keeps its remembered element while a
// button has the focus.
void FocusGroups::focused(QWidget *widget)
{
    if (const Place place = placeOf(widget); place.group >= 0)
        m_groups[std::size_t(place.group)].current = widget;
}

// Searches the groups in order and returns the first match; a group of -1 means that the widget is
// null or no element.
FocusGroups::Place FocusGroups::placeOf(const QWidget *widget) const
{
    if (!widget)
        return {};
    for (std::size_t g = 0; g < m_groups.size(); ++g) {
        const auto &rows = m_groups[g].rows;
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                if (rows[r][c] == widget)
                    return {int(g), r, c};
    }
    return {};
}

QWidget *FocusGroups::entry(const Group &group) const
{
    // Until an element has been focused, or once the remembered one is deleted, the group is
    // entered at the first element of its first row.
    return group.current ? group.current.data() : group.rows.first().first().data();
}

QList<int> FocusGroups::groupsOf(const QWidget *window) const
{
    QList<int> groups;
    for (std::size_t g = 0; g < m_groups.size(); ++g) {
        // The first element can speak for the whole group because add() requires all of its
        // widgets to lie in one window.
        const QWidget *first = m_groups[g].rows.first().first();
        if (first && first->window() == window)
            groups.append(int(g));
    }
    return groups;
}

QList<QWidget *> FocusGroups::elementsOf(const QWidget *window) const
{
    QList<QWidget *> elements;
    for (int group : groupsOf(window))
        for (const auto &row : m_groups[std::size_t(group)].rows)
            for (QWidget *element : row)
                if (element)
                    elements.append(element);
    return elements;
}

QList<QWidget *> FocusGroups::buttonsOf(QWidget *window) const
{
    QList<QWidget *> buttons;
    // Qt's focus chain is a ring, so the walk ends when it comes back to the window.
    for (QWidget *widget = window->nextInFocusChain(); widget && widget != window;
         widget = widget->nextInFocusChain()) {
        // Group elements are left out because tab() already counts each group as a stop.
        // isVisibleTo() asks about visibility relative to the window, so it can hold even while
        // the window itself is hidden.
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled()
            && widget->isVisibleTo(window) && widget->window() == window && !contains(widget))
            buttons.append(widget);
    }
    return buttons;
}
