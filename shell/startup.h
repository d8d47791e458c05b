// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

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

} // namespace StartUp
