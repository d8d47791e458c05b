// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/platformchoice.h"

// The browser has one platform, the page: Qt is told of none.
namespace PlatformChoice {

Choice choose(const Environment &)
{
    return {};
}

} // namespace PlatformChoice
