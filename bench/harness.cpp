// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs the program's own start-up (the same calls as shell/main.cpp, kept in step with it) with a
// stopwatch around it, for the benchmark script; it is not the shipped program and adds nothing to
// it.
//
//   klaviatura-bench count          widgets the program creates at start, by kind
//   klaviatura-bench startup        prints the clock when the first window's first paint is done
//   klaviatura-bench drag N         N drags and drops of a palette tile onto a slot
//   klaviatura-bench check N        N checks of a solved letter board
//   klaviatura-bench idle           both windows shown, then nothing but the event loop

#include "driver.h"

#include "letters/palette.h"
#include "letters/unit1.h"
#include "shell/keyboardgrid.h"
#include "shell/program.h"
#include "zones/unit2.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>

#include <cstdio>
#include <cstring>

namespace {

// Prints the clock once the first paint of the first window is over: its widgets are drawn into
// the backing store and the store is handed to the X server.
class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()) {
            m_seen = true;
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    std::printf("painted_ns=%lld\n", Bench::monotonicNs());
                    std::fflush(stdout);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_seen = false;
};

QLabel *slotOf(const Program &program, char16_t character)
{
    for (const Keyboard::Key &key : Keyboard::keys)
        if (key.character == character)
            return program.form1()->findChild<QLabel *>(Keyboard::name(key.slot));
    return nullptr;
}

QLabel *tileOf(const Program &program, char16_t character)
{
    for (const Palette::Tile &tile : Palette::tiles)
        if (tile.character == character)
            return program.form1()->findChild<QLabel *>(Keyboard::name(tile.name));
    return nullptr;
}

int count()
{
    int labels = 0;
    int buttons = 0;
    int others = 0;
    for (QWidget *widget : QApplication::allWidgets()) {
        if (qobject_cast<QLabel *>(widget))
            ++labels;
        else if (qobject_cast<QAbstractButton *>(widget))
            ++buttons;
        else
            ++others;
    }
    std::printf("labels=%d buttons=%d others=%d\n", labels, buttons, others);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const char *mode = argc > 1 ? argv[1] : "";
    const int repetitions = argc > 2 ? std::atoi(argv[2]) : 1000;

    FirstPaint firstPaint;
    QApplication app(argc, argv);
    QApplication::setApplicationName(taskbarName(QApplication::applicationFilePath()));
    if (std::strcmp(mode, "startup") == 0)
        app.installEventFilter(&firstPaint);
    Program program;

    if (std::strcmp(mode, "startup") == 0)
        return QApplication::exec();
    if (std::strcmp(mode, "count") == 0)
        return count();

    Bench::settle({program.form1()});
    Bench::Pointer pointer;
    if (std::strcmp(mode, "drag") == 0) {
        const QPoint slot = Bench::centreOf(slotOf(program, u'А'));
        const QPoint tiles[]
            = {Bench::centreOf(tileOf(program, u'А')), Bench::centreOf(tileOf(program, u'Б'))};
        const auto drop = [&](int i) { pointer.drag(tiles[i % 2], slot); };
        for (int i = 0; i < 20; ++i)
            drop(i);
        Bench::measure("drag", repetitions, drop);
        return 0;
    }
    if (std::strcmp(mode, "check") == 0) {
        for (const Keyboard::Key &key : Keyboard::keys)
            pointer.drag(Bench::centreOf(tileOf(program, key.character)),
                Bench::centreOf(slotOf(program, key.character)));
        const QPoint button = Bench::centreOf(
            program.form1()->findChild<QWidget *>(QStringLiteral("SpeedButton1")));
        const auto check = [&](int) { pointer.click(button); };
        for (int i = 0; i < 20; ++i)
            check(i);
        Bench::measure("check", repetitions, check);
        return 0;
    }
    if (std::strcmp(mode, "idle") == 0) {
        program.form2()->bringToFront();
        Bench::settle({program.form1(), program.form2()});
        std::printf("ready\n");
        std::fflush(stdout);
        return QApplication::exec();
    }
    std::fprintf(stderr, "usage: %s count|startup|drag N|check N|idle\n", argv[0]);
    return 2;
}
