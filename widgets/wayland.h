// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the Wayland compositor the program runs on lets it do beyond what Qt tells.
namespace Wayland {

// Whether the compositor lets a program hand the keyboard focus to one of its own windows: it
// offers xdg_activation_v1, through which Qt's QWindow::requestActivate asks for it. A compositor
// without it (weston 10) gives the focus only to a window the pupil clicks or that has just come
// on the screen. Asked of the compositor once, over a connection of its own; true where the
// program does not run on Wayland, or the compositor cannot be asked, so that Qt's request is
// left to speak for itself there.
bool offersActivation();

} // namespace Wayland
