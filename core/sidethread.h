// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <memory>

// A thread for work done beside the main thread while the program starts (fontconfig's files, the
// background's pixels). Linux puts a new thread on its creator's processor and leaves the two to
// take turns there until its next balancing moves one of them, a scheduler tick or more later:
// the main thread then waits for a processor while the work meant to be done beside it runs in
// its place, however many processors stand idle. So this thread starts on another of the
// processors the process may use, where there is one, and may run anywhere once started.
class SideThread
{
public:
    // Runs work on the new thread, or at once on the caller's where no thread can be made.
    explicit SideThread(std::function<void()> work);
    // Waits for the work to be done.
    ~SideThread();

    SideThread(const SideThread &) = delete;
    SideThread &operator=(const SideThread &) = delete;

    // Waits for the work to be done; a second call returns at once.
    void join();

private:
    // The platform's thread (sidethread_linux.cpp); where a platform has none, as in the browser,
    // the work is done in line (sidethread_wasm.cpp).
    struct Native;
    std::unique_ptr<Native> m_native;
};
