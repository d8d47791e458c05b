// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drag/windowplace.h"

#include <QWidget>

// Windows tells Qt of every move of a window as it makes it, frame and all, and Qt maps each
// screen's pixels to its own at that screen's ratio: Qt's idea of the place is the place.
namespace WindowPlace {

QPoint fromGlobal(QWidget *window, QPoint globalPos)
{
    return window->mapFromGlobal(globalPos);
}

} // namespace WindowPlace
