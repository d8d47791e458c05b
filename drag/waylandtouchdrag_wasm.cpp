// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drag/waylandtouchdrag.h"

// In the browser there is no compositor's drag and drop: the page holds both windows, and a
// finger's drag crosses them as the pointer's does.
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
