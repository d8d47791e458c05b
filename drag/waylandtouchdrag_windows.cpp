// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drag/waylandtouchdrag.h"

// Windows has no Wayland compositor: a finger's drag is the pointer's there, which Windows moves
// with the finger across both windows.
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
