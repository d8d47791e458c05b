// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/sessionbus.h"

// Qt for Windows is built without D-Bus: screen readers hear it through UI Automation.
namespace SessionBus {

void keepFromStartingOne() { }

} // namespace SessionBus
