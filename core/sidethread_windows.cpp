// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/sidethread.h"

#include <system_error>
#include <thread>

// Windows spreads a process's threads over its processors itself: a plain thread.
struct SideThread::Native
{
    std::thread thread;
};

SideThread::SideThread(std::function<void()> work)
    : m_native(std::make_unique<Native>())
{
    try {
        m_native->thread = std::thread(std::move(work));
    } catch (const std::system_error &) {
        work();
    }
}

SideThread::~SideThread()
{
    join();
}

void SideThread::join()
{
    if (m_native->thread.joinable())
        m_native->thread.join();
}
