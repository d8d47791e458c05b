// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "tests/pointer.h"

#include <valgrind/callgrind.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <utility>

// What the benchmark harnesses share: the clock the script also reads, and the tests' pointer,
// which hands events to Qt where the windowing system does, so that they take the whole path
// through Qt's dispatch, the widgets' filters and handlers and the repaint that follows.
namespace Bench {

// CLOCK_MONOTONIC in nanoseconds: the same clock the driving script reads before it starts a
// harness, so that the two can be subtracted.
inline long long monotonicNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1'000'000'000LL + ts.tv_nsec;
}

// The largest resident set of the process so far, in KiB.
inline long long peakKib()
{
    long long peak = -1;
    if (FILE *status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmHWM: %lld kB", &peak) == 1)
                break;
        std::fclose(status);
    }
    return peak;
}

// The resident set of the process now, and the part of it that is anonymous memory (the heap and
// the like, not mapped files), in KiB.
inline std::pair<long long, long long> residentKib()
{
    long long rss = -1;
    long long anon = -1;
    if (FILE *status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmRSS: %lld kB", &rss) != 1)
                std::sscanf(line, "RssAnon: %lld kB", &anon);
        std::fclose(status);
    }
    return {rss, anon};
}

// Runs the event loop for a second more, the time a pupil takes to look at the window, and prints
// the resident set then; used once the windows are settled and the idle work is done.
inline void printSettledResidentSet()
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const auto [rss, anon] = residentKib();
    std::printf("rss_kib=%lld anon_kib=%lld\n", rss, anon);
    std::fflush(stdout);
}

// Prints the clock and the peak memory once the first paint of a window (of any window, when none
// is given) is over: its widgets are drawn into the backing store and the store is handed to the X
// server. Then it leaves the event loop.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(const QWidget *window = nullptr)
        : m_window(window)
    { }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()
            && (!m_window || static_cast<QWidget *>(watched)->window() == m_window)) {
            m_seen = true;
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    CALLGRIND_STOP_INSTRUMENTATION;
                    std::printf("painted_ns=%lld peak_kib=%lld\n", monotonicNs(), peakKib());
                    std::fflush(stdout);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    const QWidget *m_window;
    bool m_seen = false;
};

// Runs the event loop until the windows are on the screen, the first of them active, everything
// pending drawn and, if it is given, done() holds.
inline void settle(
    std::initializer_list<const QWidget *> windows, const std::function<bool()> &done = {})
{
    QElapsedTimer waited;
    waited.start();
    for (const QWidget *window : windows)
        while (!(window->windowHandle() && window->windowHandle()->isExposed())
            && waited.elapsed() < 10'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // The pupil works in the window they clicked last, which is then the active one; without a
    // window manager no window becomes active by itself.
    QWidget *active = const_cast<QWidget *>(*windows.begin());
    active->activateWindow();
    while (!active->isActiveWindow() && waited.elapsed() < 10'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    while (done && !done() && waited.elapsed() < 10'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    for (int round = 0; round < 20; ++round)
        QCoreApplication::processEvents();
}

// Repeats one operation, each followed by the repaint it causes, and prints its cost: wall time
// per operation, and, under callgrind, only the operations are instrumented so that the
// instruction count divided by the repetitions is the cost of one.
inline void measure(const char *what, int repetitions, const std::function<void(int)> &operation)
{
    const bool underCallgrind = RUNNING_ON_VALGRIND;
    const long long start = monotonicNs();
    CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < repetitions; ++i) {
        operation(i);
        QCoreApplication::processEvents();
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    const long long elapsed = monotonicNs() - start;
    std::printf("%s repetitions=%d ns_each=%lld valgrind=%d\n", what, repetitions,
        elapsed / repetitions, underCallgrind ? 1 : 0);
    std::fflush(stdout);
}

} // namespace Bench
