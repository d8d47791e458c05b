// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/platformchoice.h"

// Windows has one platform of its own; QT_QPA_PLATFORM may still choose another (offscreen).
namespace PlatformChoice {

std::optional<QtArguments> qtArguments(int argc, char *argv[])
{
    static char programName[] = "klaviatura";
    static char *values[] = {argc > 0 ? argv[0] : programName, nullptr};
    return QtArguments {1, values};
}

} // namespace PlatformChoice
