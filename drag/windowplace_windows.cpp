// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drag/windowplace.h"

#include <QWidget>

// On Windows the system tells Qt where it placed a window, frame and all: Qt's idea is the place.
namespace WindowPlace {

QPoint fromGlobal(QWidget *window, QPoint globalPos)
{
    return window->mapFromGlobal(globalPos);
}

} // namespace WindowPlace
