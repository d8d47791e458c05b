// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/sidethread.h"

#include <sched.h>

// Starts the work on a processor other than the caller's, widens its affinity again once it runs,
// and waits for it in join() or the destructor. The new thread reaches m_work and m_allowed
// through this, so both are set before pthread_create and the object must outlive the work.
SideThread::SideThread(std::function<void()> work)
    : m_work(std::move(work))
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    CPU_ZERO(&m_allowed);
    if (sched_getaffinity(0, sizeof m_allowed, &m_allowed) == 0) {
        const int here = sched_getcpu();
        cpu_set_t elsewhere = m_allowed;
        if (here >= 0 && CPU_ISSET(here, &elsewhere)) {
            CPU_CLR(here, &elsewhere);
            if (CPU_COUNT(&elsewhere) > 0)
                pthread_attr_setaffinity_np(&attributes, sizeof elsewhere, &elsewhere);
        }
    }
    // Creation with the narrowed affinity may fail; a plain thread is tried before the work falls
    // to the caller.
    m_joinable = pthread_create(&m_thread, &attributes, run, this) == 0
        || pthread_create(&m_thread, nullptr, run, this) == 0;
    pthread_attr_destroy(&attributes);
    if (!m_joinable)
        m_work();
}

SideThread::~SideThread()
{
    join();
}

void SideThread::join()
{
    if (m_joinable)
        pthread_join(m_thread, nullptr);
    m_joinable = false;
}

void *SideThread::run(void *self)
{
    auto *thread = static_cast<SideThread *>(self);
    // Started elsewhere, it may now be moved anywhere the process may run.
    if (CPU_COUNT(&thread->m_allowed) > 0)
        sched_setaffinity(0, sizeof thread->m_allowed, &thread->m_allowed);
    thread->m_work();
    return nullptr;
}
