// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/sessionbus.h"

// The browser's Qt is built without D-Bus.
namespace SessionBus {

void keepFromStartingOne() { }

} // namespace SessionBus
