// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/platformchoice.h"

#include <algorithm>

// On Linux the windows go on an X11 or a Wayland desktop; Qt's offscreen platform, which shows
// them nowhere, serves the tests. Qt's other platforms show nothing the pupil can use (minimal),
// or one full-screen window of a machine's console (eglfs, linuxfb) where the program has two.
namespace PlatformChoice {

namespace {

const char *const whatWorks = "it runs on an X11 or Wayland desktop, with QT_QPA_PLATFORM unset, "
                              "or set to xcb or wayland";

bool isWayland(std::string_view plugin)
{
    return plugin == "wayland" || plugin == "wayland-egl";
}

bool shows(std::string_view plugin)
{
    return plugin == "xcb" || isWayland(plugin) || plugin == "offscreen";
}

// Why a platform cannot reach the display the environment names; empty where it may.
std::string unreachable(std::string_view plugin, const Environment &environment)
{
    if (plugin == "xcb" && environment("DISPLAY").empty())
        return "QT_QPA_PLATFORM names xcb, and DISPLAY names no X display";
    if (isWayland(plugin) && environment("WAYLAND_SOCKET").empty()) {
        // libwayland looks for a socket named by a plain name in the runtime directory.
        std::string socket = environment("WAYLAND_DISPLAY");
        if (socket.empty())
            socket = "wayland-0";
        if (socket.front() != '/' && environment("XDG_RUNTIME_DIR").empty())
            return "the Wayland socket \"" + socket
                + "\" lies in the runtime directory, and XDG_RUNTIME_DIR names none";
    }
    return {};
}

} // namespace

Choice choose(const Environment &environment)
{
    std::vector<std::string> tried = entries(environment("QT_QPA_PLATFORM"));
    const bool chosen = !tried.empty();
    if (!chosen) {
        const bool x11 = !environment("DISPLAY").empty();
        if (!x11 && environment("WAYLAND_DISPLAY").empty())
            return {{},
                "needs a graphical session, an X11 or Wayland desktop; neither DISPLAY nor "
                "WAYLAND_DISPLAY is set",
                {}};
        // An X server comes first where there is one (XWayland too), since only there can the
        // windows be placed and a drag be followed across them by position; Wayland comes after.
        tried = x11 ? std::vector<std::string> {"xcb", "wayland"}
                    : std::vector<std::string> {"wayland"};
    }

    for (const std::string &entry : tried)
        if (!shows(pluginOf(entry)))
            return {{},
                "cannot show its windows on Qt's platform \"" + std::string(pluginOf(entry))
                    + "\", which QT_QPA_PLATFORM names; " + whatWorks,
                {}};

    // A platform that cannot reach its display is passed over; where none is left, the line
    // names why each could not.
    std::string why;
    std::vector<std::string> left;
    for (const std::string &entry : tried) {
        const std::string cannot = unreachable(pluginOf(entry), environment);
        if (cannot.empty())
            left.push_back(entry);
        else if (why.find(cannot) == std::string::npos)
            why += cannot + "; ";
    }
    if (left.empty())
        return {{}, why + whatWorks, {}};

    std::string platforms;
    for (const std::string &entry : left)
        platforms += (platforms.empty() ? "" : ";") + entry;
    // Qt's own style on Linux is the program's look, Fusion.
    return {platforms, {}, {}};
}

} // namespace PlatformChoice
