// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWindow;

// What the desktop's task bar is told of the program's windows beyond what Qt tells it.
namespace Taskbar {

// Asks the task bar to show no entry for the window, which belongs to another that has one. On
// X11 that is the window's skip-task-bar state, which the window manager forgets whenever the
// window is closed: it is to be asked for each time before the window is shown, while Qt has
// made the window but not yet put it on the screen. On Windows the window is given an owner that
// never shows (taskbar_windows.cpp). In the browser there is nothing to ask.
//
// The window is not made its owner's transient (WM_TRANSIENT_FOR, a Wayland parent), which would
// leave it off the task bar too: window managers keep a transient above its owner for good, and
// the pupil brings either window to the front, to drop a letter of the second on the first.
void leaveOff(QWindow *window);

// Looks up, once, the names leaveOff tells the window manager, so that a window that is shown
// later does not wait for the X server to answer them.
void prepare();

} // namespace Taskbar
