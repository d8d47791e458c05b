// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace WindowSystem {

// Tells Qt, as a platform plugin does, which of its windows the windowing system has given the
// keyboard focus to: none (nullptr) when the pupil has gone to another program's window. Qt 6.4
// names the call handleWindowActivated; later Qt names it handleFocusWindowChanged and has no
// other.
template<typename Interface = QWindowSystemInterface>
void focusWindowChanged(QWindow *window)
{
    if constexpr (requires { Interface::handleFocusWindowChanged(window); })
        Interface::handleFocusWindowChanged(window);
    else
        Interface::handleWindowActivated(window);
}

} // namespace WindowSystem
