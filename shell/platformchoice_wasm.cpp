// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/platformchoice.h"

// The browser has one platform, the page.
namespace PlatformChoice {

std::optional<QtArguments> qtArguments(int argc, char *argv[])
{
    static char programName[] = "klaviatura";
    static char *values[] = {argc > 0 ? argv[0] : programName, nullptr};
    return QtArguments {1, values};
}

} // namespace PlatformChoice
