// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// What the program settles before and just after its application object is made: which of the
// desktop's settings Qt reads, and what Qt's messages come to on standard error.
namespace StartUp {

// Before the application object: Qt loads no desktop theme plugin of its own choosing (the GTK 3
// one loads and starts GTK on GNOME, Xfce and MATE, for nothing that the windows show), and the
// program's own handler takes Qt's messages. A theme the user names in QT_QPA_PLATFORMTHEME is
// still loaded.
void prepare();

// Once the application object is made: the lines Qt wrote about a platform that it could not
// connect to before it took another are dropped.
void applicationMade();

// What the program says when Qt reached neither display: the X display, the Wayland socket, or
// both, by name; an empty name is one that was not tried.
QString unreachable(const QString &xDisplay, const QString &waylandSocket);

// The Wayland socket that a client of this environment connects to, as libwayland finds it.
QString waylandSocket();

} // namespace StartUp
