// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/platformchoice.h"

#include <cstdio>
#include <cstdlib>

namespace PlatformChoice {

namespace {

bool isSet(const char *variable)
{
    const char *value = std::getenv(variable);
    return value && *value;
}

} // namespace

std::optional<QtArguments> qtArguments(int argc, char *argv[])
{
    const bool platformChosen = isSet("QT_QPA_PLATFORM");
    const bool x11 = isSet("DISPLAY");
    if (!platformChosen && !x11 && !isSet("WAYLAND_DISPLAY")) {
        std::fputs("klaviatura: needs a graphical session, an X11 or Wayland desktop; neither "
                   "DISPLAY nor WAYLAND_DISPLAY is set\n",
            stderr);
        return std::nullopt;
    }

    // Unless the user chose a platform, an X server comes first where there is one (XWayland
    // too), since only there can the windows be placed and a drag be followed across them by
    // position; Wayland comes after it. Qt keeps what it is given for as long as it runs.
    static char programName[] = "klaviatura"; // for a start with no argv[0] at all
    static char platformOption[] = "-platform";
    static char x11First[] = "xcb;wayland";
    static char waylandOnly[] = "wayland";
    static char *values[]
        = {argc > 0 ? argv[0] : programName, platformOption, x11 ? x11First : waylandOnly, nullptr};
    return QtArguments {platformChosen ? 1 : 3, values};
}

} // namespace PlatformChoice
