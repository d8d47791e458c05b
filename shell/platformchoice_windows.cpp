// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/platformchoice.h"

// On Windows the windows go on the desktop, Qt's "windows" platform; Qt's offscreen platform,
// which shows them nowhere, serves the tests. Qt's own style there (windowsvista) draws the key
// slots flat and a disabled button in another colour: the widgets are drawn in Fusion, as on
// Linux.
namespace PlatformChoice {

Choice choose(const Environment &environment)
{
    const std::vector<std::string> tried = entries(environment("QT_QPA_PLATFORM"));
    if (tried.empty())
        return {"windows", {}, "fusion"};
    std::string platforms;
    for (const std::string &entry : tried) {
        const std::string_view plugin = pluginOf(entry);
        if (plugin != "windows" && plugin != "offscreen")
            return {{},
                "cannot show its windows on Qt's platform \"" + std::string(plugin)
                    + "\", which QT_QPA_PLATFORM names; it runs with QT_QPA_PLATFORM unset, or set "
                      "to windows",
                {}};
        platforms += (platforms.empty() ? "" : ";") + entry;
    }
    return {platforms, {}, "fusion"};
}

} // namespace PlatformChoice
