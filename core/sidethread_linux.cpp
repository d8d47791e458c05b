// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/sidethread.h"

#include <pthread.h>
#include <sched.h>

// Starts the work on a processor other than the caller's and lets it move freely afterwards. The
// constructor stores the work and the allowed processors before it creates the thread, since run
// reads both through a pointer to this object. The destructor joins before the object is freed, so
// that pointer stays valid while the work runs.
struct SideThread::Native
{
    static void *run(void *self);

    std::function<void()> work;
    cpu_set_t allowed;
    pthread_t thread {};
    bool joinable = false;
};

SideThread::SideThread(std::function<void()> work)
    : m_native(std::make_unique<Native>())
{
    Native &native = *m_native;
    native.work = std::move(work);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // Emptied first: if the query fails, the count stays zero and run leaves the affinity alone.
    CPU_ZERO(&native.allowed);
    if (sched_getaffinity(0, sizeof native.allowed, &native.allowed) == 0) {
        const int here = sched_getcpu();
        cpu_set_t elsewhere = native.allowed;
        if (here >= 0 && CPU_ISSET(here, &elsewhere)) {
            CPU_CLR(here, &elsewhere);
            if (CPU_COUNT(&elsewhere) > 0)
                pthread_attr_setaffinity_np(&attributes, sizeof elsewhere, &elsewhere);
        }
    }
    // The second attempt drops the chosen processors; if it fails too, joinable stays false and
    // the work runs below, on the caller's thread.
    native.joinable = pthread_create(&native.thread, &attributes, Native::run, &native) == 0
        || pthread_create(&native.thread, nullptr, Native::run, &native) == 0;
    pthread_attr_destroy(&attributes);
    if (!native.joinable)
        native.work();
}

SideThread::~SideThread()
{
    join();
}

void SideThread::join()
{
    if (m_native->joinable)
        pthread_join(m_native->thread, nullptr);
    // Joining a pthread twice is undefined, so the flag is cleared for the destructor's call.
    m_native->joinable = false;
}

void *SideThread::Native::run(void *self)
{
    auto *native = static_cast<Native *>(self);
    // Started elsewhere, it may now be moved anywhere the process may run.
    if (CPU_COUNT(&native->allowed) > 0)
        sched_setaffinity(0, sizeof native->allowed, &native->allowed);
    native->work();
    return nullptr;
}
