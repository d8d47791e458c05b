// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/fonts.h"
#include "shell/program.h"
#include "shell/startup.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

bool isSet(const char *variable)
{
    const char *value = std::getenv(variable);
    return value && *value;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool platformChosen = isSet("QT_QPA_PLATFORM");
    const bool x11 = isSet("DISPLAY");
    if (!platformChosen && !x11 && !isSet("WAYLAND_DISPLAY")) {
        std::fputs("klaviatura: needs a graphical session, an X11 or Wayland desktop; neither "
                   "DISPLAY nor WAYLAND_DISPLAY is set\n",
            stderr);
        return EXIT_FAILURE;
    }

    // The program takes no arguments: Qt hears the program's name alone, so that no option of
    // Qt's own (such as -reverse) changes what the pupil sees. Unless the user chose a platform,
    // an X server comes first where there is one (XWayland too), since only there can the windows
    // be placed and a drag be followed across them by position; Wayland comes after it.
    char programName[] = "klaviatura"; // for a start with no argv[0] at all
    char platformOption[] = "-platform";
    char x11First[] = "xcb;wayland";
    char waylandOnly[] = "wayland";
    char *qtArguments[]
        = {argc > 0 ? argv[0] : programName, platformOption, x11 ? x11First : waylandOnly, nullptr};
    int qtArgumentCount = platformChosen ? 1 : 3;

    const std::unique_ptr<QApplication> app
        = StartUp::makeApplication(qtArgumentCount, qtArguments);
    Fonts::warnOfMissingFaces();
    Program program;
    return app->exec();
}
