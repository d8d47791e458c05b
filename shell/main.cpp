// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/platformchoice.h"
#include "shell/program.h"
#include "shell/startup.h"

#include <QApplication>

#include <cstdlib>

// Settles Qt's arguments, makes the application, then the windows, and runs the event loop.
int main(int argc, char *argv[])
{
    std::optional<PlatformChoice::QtArguments> qt = PlatformChoice::qtArguments(argc, argv);
    if (!qt)
        return EXIT_FAILURE;
    const std::unique_ptr<QApplication> app = StartUp::makeApplication(qt->count, qt->values);
    // Declared last, so its widgets are destroyed before app, and app before the qt->count it
    // refers to.
    Program program;
    return app->exec();
}
