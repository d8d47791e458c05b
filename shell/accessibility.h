// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The accessible interfaces of the program's own widgets. Made before the program's first widget,
// it gives them to Qt, in the order written in accessibility.cpp, once for the whole run.
class AccessibleInterfaces
{
public:
    AccessibleInterfaces();
};
