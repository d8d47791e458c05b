// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>

class QWidget;

namespace WindowPlace {

// Where a point of the screen lies in one of the program's windows, as the windowing system has
// placed the window. On X11 that is the X server's word: a window manager may tell Qt another
// place than it gives (weston's does, by the frame). Qt's own idea of the place elsewhere.
QPoint fromGlobal(QWidget *window, QPoint globalPos);

} // namespace WindowPlace
