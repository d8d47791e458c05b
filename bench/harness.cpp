// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs the program's own start-up (the same calls as shell/main.cpp, kept in step with it) with a
// stopwatch around it, for the benchmark script; it is not the shipped program and adds nothing to
// it.
//
//   klaviatura-bench count          widgets the program creates at start and later in the second
//                                   window, by kind
//   klaviatura-bench startup        prints the clock when the first window's first paint is done
//   klaviatura-bench next           on a solved board, once the second window is prepared, the
//                                   time from a click of "Далее" to the end of its first paint
//   klaviatura-bench drag N         N drags and drops of a palette tile onto a slot
//   klaviatura-bench motion N       N moves of the pointer while a palette tile is carried, over
//                                   slots that take it and the ground between them
//   klaviatura-bench check N        N checks of a solved letter board
//   klaviatura-bench firstcheck     once the idle work is done, the board solved by drags, the
//                                   first click of the check button, as check measures it
//   klaviatura-bench rss            the resident set a second after the first window is settled
//                                  and the idle work done (both windows ready)
//   klaviatura-bench playedrss      the same, once every key but the last is then filled by a
//                                   drag and the board checked: what the play has drawn again,
//                                   and kept, counts (a solved board unpacks the background
//                                   whole again, for «Далее»)
//   klaviatura-bench idle           both windows shown and all the idle work done, then nothing
//                                   but the event loop

#include "driver.h"

#include "core/keyboardgrid.h"
#include "letters/palette.h"
#include "letters/unit1.h"
#include "shell/program.h"
#include "shell/startup.h"
#include "zones/unit2.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include <cstdio>
#include <cstring>

namespace {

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

void countWidgets(const char *prefix, const QList<QWidget *> &widgets)
{
    int labels = 0;
    int buttons = 0;
    int others = 0;
    for (QWidget *widget : widgets) {
        if (qobject_cast<QLabel *>(widget))
            ++labels;
        else if (qobject_cast<QAbstractButton *>(widget))
            ++buttons;
        else
            ++others;
    }
    std::printf(
        "%slabels=%d %sbuttons=%d %sothers=%d ", prefix, labels, prefix, buttons, prefix, others);
}

// What the program has made when its constructor returns, and what the second window is made of;
// then the check button's place, face, colour and caption, for a floor with the same button.
int count(Program &program)
{
    const QWidgetList atStart = QApplication::allWidgets();
    countWidgets("", atStart);
    TForm2 *form2 = program.form2();
    QWidgetList second = form2->findChildren<QWidget *>();
    second.append(form2);
    countWidgets("next_", second);
    std::printf("\n");

    const auto *button = program.form1()->findChild<QPushButton *>(QStringLiteral("SpeedButton1"));
    const QRect place = button->geometry();
    std::printf("button=%d,%d,%d,%d font=%s colour=%s caption=%s\n", place.x(), place.y(),
        place.width(), place.height(),
        QUrl::toPercentEncoding(button->font().toString()).constData(),
        qPrintable(button->palette().color(QPalette::ButtonText).name()),
        QUrl::toPercentEncoding(button->text()).constData());
    return 0;
}

QPoint checkButton(const Program &program)
{
    return Pointer::at(program.form1()->findChild<QWidget *>(QStringLiteral("SpeedButton1")));
}

void dropAll(const Program &program, Pointer &pointer)
{
    for (const Keyboard::Key &key : Keyboard::keys)
        pointer.drag(Pointer::at(tileOf(program, key.character)),
            Pointer::at(slotOf(program, key.character)));
}

void solve(const Program &program, Pointer &pointer)
{
    dropAll(program, pointer);
    pointer.click(checkButton(program));
}

} // namespace

int main(int argc, char *argv[])
{
    const char *mode = argc > 1 ? argv[1] : "";
    const int repetitions = argc > 2 ? std::atoi(argv[2]) : 1000;

    Bench::FirstPaint firstPaint;
    const std::unique_ptr<QApplication> app = StartUp::makeApplication(argc, argv);
    if (std::strcmp(mode, "startup") == 0)
        app->installEventFilter(&firstPaint);
    Program program;

    if (std::strcmp(mode, "startup") == 0)
        return QApplication::exec();
    if (std::strcmp(mode, "count") == 0)
        return count(program);

    const auto prepared = [&program] { return program.preparation().isDone(); };
    Bench::settle({program.form1()});
    Pointer pointer(Pointer::Use::Benchmark);
    if (std::strcmp(mode, "next") == 0) {
        solve(program, pointer);
        Bench::settle({program.form1()}, prepared);
        QWidget *next = program.form1()->findChild<QWidget *>(QStringLiteral("BitBtn2"));
        if (!next->isEnabled() || !prepared()) {
            std::fprintf(stderr, "the board is not solved or the second window not prepared\n");
            return 1;
        }
        Bench::FirstPaint shown(program.form2());
        app->installEventFilter(&shown);
        std::printf("clicked_ns=%lld\n", Bench::monotonicNs());
        // Under callgrind, from the click to the end of the second window's first paint.
        CALLGRIND_START_INSTRUMENTATION;
        pointer.click(Pointer::at(next));
        return QApplication::exec();
    }
    if (std::strcmp(mode, "drag") == 0) {
        const QPoint slot = Pointer::at(slotOf(program, u'А'));
        const QPoint tiles[]
            = {Pointer::at(tileOf(program, u'А')), Pointer::at(tileOf(program, u'Б'))};
        const auto drop = [&](int i) { pointer.drag(tiles[i % 2], slot); };
        for (int i = 0; i < 20; ++i)
            drop(i);
        Bench::measure("drag", repetitions, drop);
        return 0;
    }
    if (std::strcmp(mode, "motion") == 0) {
        // A pupil's hand goes along the keys, a few pixels a move: the piece is drawn anew at each,
        // the frame moves from key to key, and over the ground between them it goes.
        const QPoint from = Pointer::at(slotOf(program, u'Й'));
        const QPoint to = Pointer::at(slotOf(program, u'Ъ'));
        constexpr int steps = 100;
        const auto move = [&](int i) {
            const int step = i % (2 * steps);
            const int along = step < steps ? step : 2 * steps - step;
            pointer.moveTo(from + (to - from) * along / steps + QPoint(0, i % 3));
        };
        pointer.press(Pointer::at(tileOf(program, u'А')));
        for (int i = 0; i < 2 * steps; ++i) {
            move(i);
            QCoreApplication::processEvents();
        }
        Bench::measure("motion", repetitions, move);
        pointer.release(from);
        return 0;
    }
    if (std::strcmp(mode, "check") == 0) {
        solve(program, pointer);
        const QPoint button = checkButton(program);
        const auto check = [&](int) { pointer.click(button); };
        for (int i = 0; i < 20; ++i)
            check(i);
        Bench::measure("check", repetitions, check);
        return 0;
    }
    if (std::strcmp(mode, "firstcheck") == 0) {
        Bench::settle({program.form1()}, prepared);
        dropAll(program, pointer);
        Bench::settle({program.form1()});
        const QPoint button = checkButton(program);
        Bench::measure("firstcheck", 1, [&](int) { pointer.click(button); });
        return 0;
    }
    if (std::strcmp(mode, "rss") == 0) {
        Bench::settle({program.form1()}, prepared);
        Bench::printSettledResidentSet();
        return 0;
    }
    if (std::strcmp(mode, "playedrss") == 0) {
        Bench::settle({program.form1()}, prepared);
        for (const Keyboard::Key &key : Keyboard::keys)
            if (&key != &Keyboard::keys.back())
                pointer.drag(Pointer::at(tileOf(program, key.character)),
                    Pointer::at(slotOf(program, key.character)));
        pointer.click(checkButton(program));
        Bench::settle({program.form1()});
        Bench::printSettledResidentSet();
        return 0;
    }
    if (std::strcmp(mode, "idle") == 0) {
        program.form2()->bringToFront();
        Bench::settle({program.form1(), program.form2()}, prepared);
        std::printf("ready\n");
        std::fflush(stdout);
        return QApplication::exec();
    }
    std::fprintf(stderr,
        "usage: %s count|startup|next|drag N|motion N|check N|firstcheck|rss|playedrss|idle\n",
        argv[0]);
    return 2;
}
