// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/taskbar.h"

#include <QGuiApplication>
#include <QSet>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Taskbar {

namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection,
            xcb_intern_atom(connection, false, uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_connection_t *x11Connection()
{
    // Other platforms may offer the interface too (the offscreen one does), but without an X
    // connection of their own.
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

struct Atoms
{
    xcb_atom_t state;
    xcb_atom_t skipTaskbar;
};

const Atoms &atoms(xcb_connection_t *connection)
{
    static const Atoms atoms {
        atom(connection, "_NET_WM_STATE"), atom(connection, "_NET_WM_STATE_SKIP_TASKBAR")};
    return atoms;
}

} // namespace

void prepare()
{
    if (xcb_connection_t *connection = x11Connection())
        atoms(connection);
}

void leaveOff(QWindow *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    const auto [state, skipTaskbar] = atoms(connection);
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return;

    // Qt keeps the states it finds on the window when it maps it, and adds its own. A window the
    // program has not asked for before has never been on the screen: it has no states yet. One
    // that was may keep them after it was closed, if the window manager leaves them.
    const auto id = xcb_window_t(window->winId());
    static QSet<xcb_window_t> asked;
    if (asked.contains(id)) {
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection,
                xcb_get_property(connection, false, id, state, XCB_ATOM_ATOM, 0, 1024), nullptr),
            &std::free);
        if (reply && reply->format == 32) {
            const auto *states
                = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
            const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
            if (std::find(states, states + count, skipTaskbar) != states + count)
                return;
        }
    }
    asked.insert(id);
    xcb_change_property(
        connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &skipTaskbar);
    xcb_flush(connection);
}

} // namespace Taskbar
