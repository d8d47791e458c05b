// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/taskbar.h"

// In the browser both windows lie in the one page, and the only entry is the browser's tab.
namespace Taskbar {

void prepare() { }

void leaveOff(QWindow *) { }

} // namespace Taskbar
