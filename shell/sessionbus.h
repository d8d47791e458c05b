// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The desktop's D-Bus session bus, through which Qt speaks to screen readers on Linux.
namespace SessionBus {

// Before the application is made. Without a session bus the D-Bus library would start one of its
// own at Qt's first call to it (dbus-launch, where it is installed), which would outlive the
// program and leave its files in the home and runtime directories. A screen reader listens on the
// desktop's bus; where there is none, there is no one to serve, and the library is told that
// there is no bus to find. Elsewhere (the browser, Windows) Qt speaks no D-Bus.
void keepFromStartingOne();

} // namespace SessionBus
