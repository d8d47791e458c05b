// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/taskbar.h"

// On Windows a window's task-bar button follows from its kind and owner, which Qt sets as it makes
// the window: there is nothing more to ask.
namespace Taskbar {

void prepare() { }

void leaveOff(QWindow *) { }

} // namespace Taskbar
