// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/wayland.h"

#include <QGuiApplication>

#include <wayland-client.h>

#include <cstring>

namespace Wayland {

namespace {

void global(void *data, wl_registry *, uint32_t, const char *interface, uint32_t)
{
    if (std::strcmp(interface, "xdg_activation_v1") == 0)
        *static_cast<bool *>(data) = true;
}

void globalRemoved(void *, wl_registry *, uint32_t) { }

bool ask()
{
    if (!QGuiApplication::platformName().startsWith(u"wayland"))
        return true;
    // The socket Qt connected to, named by WAYLAND_DISPLAY; one handed over as WAYLAND_SOCKET is
    // Qt's alone, and then the compositor is not asked.
    wl_display *display
        = qEnvironmentVariableIsSet("WAYLAND_SOCKET") ? nullptr : wl_display_connect(nullptr);
    if (!display)
        return true;
    bool offered = false;
    static const wl_registry_listener listener {global, globalRemoved};
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &offered);
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return offered || !answered;
}

} // namespace

bool offersActivation()
{
    static const bool offered = ask();
    return offered;
}

} // namespace Wayland
