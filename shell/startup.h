// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>

#include <memory>

// What the program settles as its application object is made: which of the desktop's settings Qt
// reads, what Qt's messages come to on standard error, and the fonts read ahead.
namespace StartUp {

// The application object, made with these arguments (Qt keeps argc by reference: it must live as
// long as the object):
// - before it, Qt is told to load no desktop theme plugin of its own choosing (the GTK 3 one loads
//   and starts GTK on GNOME, Xfce and MATE, for nothing that the windows show), and the program's
//   own handler takes Qt's messages; a theme the user names in QT_QPA_PLATFORMTHEME is still
//   loaded; where the desktop has no session bus, none is started for the program;
// - while Qt starts and connects to the display, fontconfig reads the system's font configuration
//   and list of faces on a thread of its own, done before the object is handed over, so that no
//   one can ask Qt about fonts meanwhile;
// - once it is made, the lines Qt wrote about a platform that it could not connect to before it
//   took another are dropped.
std::unique_ptr<QApplication> makeApplication(int &argc, char **argv);

} // namespace StartUp
