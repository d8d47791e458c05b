// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drag/waylandtouchdrag.h"

// Where no Wayland compositor holds the windows (Windows, the browser), a finger's drag is the
// pointer's: Windows moves the pointer with the finger, and the page holds both windows.
WaylandTouchDrag::WaylandTouchDrag(QByteArray format, QObject *parent)
    : QObject(parent)
    , m_format(std::move(format))
{ }

WaylandTouchDrag::~WaylandTouchDrag() = default;

bool WaylandTouchDrag::exec(QWindow *)
{
    return false;
}

void WaylandTouchDrag::end() { }
