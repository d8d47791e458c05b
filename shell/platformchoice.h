// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which of Qt's platforms the program runs on, told to Qt in the arguments it is given.
namespace PlatformChoice {

struct QtArguments
{
    int count;
    char **values;
};

// The arguments Qt is given, from the program's own (argv[0] may be missing). The program takes
// no arguments: Qt hears the program's name alone, the platforms to try and the style, so that no
// option of Qt's own (such as -reverse) changes what the pupil sees. Nothing where the program
// cannot show its windows here, once it has said why on stderr, in one line.
std::optional<QtArguments> qtArguments(int argc, char *argv[]);

// A variable of the environment, empty where it is not set.
using Environment = std::function<std::string(const char *variable)>;

// The platforms Qt is to try, in QT_QPA_PLATFORM's form ("xcb;wayland"), each with the options
// the user gave it; empty for Qt's one platform (the browser). Or, where none of them can show
// the windows, why not and what would, the line said after "klaviatura: ".
// With it, the style Qt is to draw the widgets in where Qt's own for the platform is not the
// program's look (Fusion, as on Linux); empty where it is.
struct Choice
{
    std::string platforms;
    std::string refusal;
    std::string style;
};

// What the environment lets the program run on: QT_QPA_PLATFORM where the user set it, as far as
// its platforms can show the program's windows, or the platforms of the desktop it was started
// on (platformchoice_<system>.cpp).
Choice choose(const Environment &environment);

// The platforms a QT_QPA_PLATFORM names, in their order, each as it is written ("offscreen:
// configfile=/a.json"); an empty entry names none.
std::vector<std::string> entries(std::string_view list);

// The plugin an entry names, without its options.
std::string_view pluginOf(std::string_view entry);

} // namespace PlatformChoice
