// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drag/windowplace.h"

#include <QWidget>

// In the browser Qt places the windows in the page itself: its idea of the place is the place.
namespace WindowPlace {

QPoint fromGlobal(QWidget *window, QPoint globalPos)
{
    return window->mapFromGlobal(globalPos);
}

} // namespace WindowPlace
