// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/sidethread.h"

// The browser gives a page threads only where its server isolates it from other sites, which a
// school's server cannot be asked for: the work is done at once, on the caller's thread.
struct SideThread::Native
{
};

SideThread::SideThread(std::function<void()> work)
{
    work();
}

SideThread::~SideThread() = default;

void SideThread::join() { }
