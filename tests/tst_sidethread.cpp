// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/sidethread.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

class TestSideThread : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runsOnAThreadOfItsOwn();
    void startsBesideTheCaller();
    void mayRunAnywhereOnceStarted();
    void joinWaitsForTheWork();
};

void TestSideThread::runsOnAThreadOfItsOwn()
{
    std::thread::id worker;
    SideThread([&worker] { worker = std::this_thread::get_id(); }).join();
    QVERIFY(worker != std::thread::id());
    QVERIFY(worker != std::this_thread::get_id());
}

void TestSideThread::startsBesideTheCaller()
{
#ifndef Q_OS_LINUX
    QSKIP("only on Linux is the thread placed on a processor: Windows spreads threads itself");
#else
    cpu_set_t allowed;
    QCOMPARE(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    if (CPU_COUNT(&allowed) < 2)
        QSKIP("the process may use one processor only");
    // The caller keeps its processor busy until the work has begun, as the main thread does while
    // it starts the program; a plain new thread then begins on the caller's processor a quarter to
    // half of the time on the machines this was measured on.
    int rounds = 0;
    for (int round = 0; round < 40 && rounds < 20; ++round) {
        std::atomic<int> began {-1};
        const int before = sched_getcpu();
        SideThread thread([&began] { began = sched_getcpu(); });
        const int after = sched_getcpu();
        while (began < 0) { }
        thread.join();
        if (before != after)
            continue; // the caller itself moved: no telling which processor was its own
        ++rounds;
        QVERIFY2(began != before,
            qPrintable(QStringLiteral("began on the caller's processor %1 in round %2")
                           .arg(before)
                           .arg(round)));
    }
    QVERIFY(rounds >= 10);
#endif
}

void TestSideThread::mayRunAnywhereOnceStarted()
{
#ifndef Q_OS_LINUX
    QSKIP("only on Linux is the thread placed on a processor: Windows spreads threads itself");
#else
    cpu_set_t caller;
    QCOMPARE(sched_getaffinity(0, sizeof caller, &caller), 0);
    cpu_set_t own;
    CPU_ZERO(&own);
    SideThread([&own] { sched_getaffinity(0, sizeof own, &own); }).join();
    QVERIFY(CPU_EQUAL(&own, &caller));
#endif
}

void TestSideThread::joinWaitsForTheWork()
{
    std::atomic<bool> done = false;
    {
        SideThread thread([&done] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            done = true;
        });
        thread.join();
        QVERIFY(done);
        thread.join(); // a second join returns at once
    }
    done = false;
    {
        SideThread thread([&done] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            done = true;
        });
    } // the destructor waits too
    QVERIFY(done);
}

QTEST_GUILESS_MAIN(TestSideThread)
#include "tst_sidethread.moc"
