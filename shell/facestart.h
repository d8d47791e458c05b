// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/sidethread.h"

#include <memory>

// The faces the windows are set in, made ready for Qt to find as the application is made.
class FaceStart
{
public:
    // Before the application is made. On Linux fontconfig reads the system's font configuration
    // and list of faces on a thread of its own, while Qt starts and connects to the display (Qt
    // would read them when a window first measures text).
    FaceStart();
    ~FaceStart();

    FaceStart(const FaceStart &) = delete;
    FaceStart &operator=(const FaceStart &) = delete;

    // Once it is made, before anyone asks Qt about fonts: on Linux, waits for fontconfig; in the
    // browser, which offers a page none of the system's faces, gives Qt those the program carries.
    void applicationMade();

private:
    std::unique_ptr<SideThread> m_thread;
};
