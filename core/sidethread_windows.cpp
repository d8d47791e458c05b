// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/sidethread.h"

#include <system_error>
#include <thread>

// Windows gives a new thread a processor of its own choosing at once, the caller's only where it
// is the one idle: the thread is started as it is.
struct SideThread::Native
{
    std::thread thread;
};

SideThread::SideThread(std::function<void()> work)
    : m_native(std::make_unique<Native>())
{
    try {
        m_native->thread = std::thread(work);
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
