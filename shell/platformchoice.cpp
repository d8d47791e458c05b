// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/platformchoice.h"

#include <cstdio>
#include <cstdlib>

namespace PlatformChoice {

std::vector<std::string> entries(std::string_view list)
{
    std::vector<std::string> found;
    while (!list.empty()) {
        const std::size_t end = std::min(list.find(';'), list.size());
        if (end > 0)
            found.emplace_back(list.substr(0, end));
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return found;
}

std::string_view pluginOf(std::string_view entry)
{
    return entry.substr(0, entry.find(':'));
}

std::optional<QtArguments> qtArguments(int argc, char *argv[])
{
    const Choice choice = choose([](const char *variable) {
        const char *value = std::getenv(variable);
        return std::string(value ? value : "");
    });
    if (!choice.refusal.empty()) {
        std::fprintf(stderr, "klaviatura: %s\n", choice.refusal.c_str());
        return std::nullopt;
    }

    // Qt takes the platforms of its -platform option before QT_QPA_PLATFORM's, and the style of
    // -style before QT_STYLE_OVERRIDE's; it keeps what it is given for as long as it runs.
    static char programName[] = "klaviatura"; // for a start with no argv[0] at all
    static char platformOption[] = "-platform";
    static char styleOption[] = "-style";
    static std::string platforms;
    static std::string style;
    static char *values[6] = {};
    platforms = choice.platforms;
    style = choice.style;
    int count = 0;
    values[count++] = argc > 0 ? argv[0] : programName;
    if (!platforms.empty()) {
        values[count++] = platformOption;
        values[count++] = platforms.data();
    }
    if (!style.empty()) {
        values[count++] = styleOption;
        values[count++] = style.data();
    }
    values[count] = nullptr;
    return QtArguments {count, values};
}

} // namespace PlatformChoice
