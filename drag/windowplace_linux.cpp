// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drag/windowplace.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace WindowPlace {

// Asks the X server to translate the point from the first screen's root window into the window's
// coordinates, and waits for the reply; without an X11 connection, or when the request fails, Qt's
// own mapping answers instead.
QPoint fromGlobal(QWidget *window, QPoint globalPos)
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return window->mapFromGlobal(globalPos);
    // X counts in device pixels: at ratio 2, x = 100 is sent as 200, and a reply of 60 becomes 30.
    const qreal ratio = window->devicePixelRatioF();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> reply(
        xcb_translate_coordinates_reply(connection,
            xcb_translate_coordinates(connection, root, xcb_window_t(window->winId()),
                int16_t(qRound(globalPos.x() * ratio)), int16_t(qRound(globalPos.y() * ratio))),
            nullptr),
        &std::free);
    if (!reply)
        return window->mapFromGlobal(globalPos);
    return QPointF(reply->dst_x / ratio, reply->dst_y / ratio).toPoint();
}

} // namespace WindowPlace
