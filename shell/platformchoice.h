// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

// Which of Qt's platforms the program runs on, told to Qt in the arguments it is given.
namespace PlatformChoice {

struct QtArguments
{
    int count;
    char **values;
};

// The arguments Qt is given, from the program's own (argv[0] may be missing). The program takes
// no arguments: Qt hears the program's name alone and, on Linux, the platforms to try, so that no
// option of Qt's own (such as -reverse) changes what the pupil sees. Nothing where the program
// cannot run here, once it has said why on stderr.
std::optional<QtArguments> qtArguments(int argc, char *argv[]);

} // namespace PlatformChoice
