// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor the program is measured against: a bare Qt Widgets program with one window holding
// as many labels, buttons and plain widgets as the program creates, doing the same kinds of work
// with nothing of its own: a drag is the same press, moves and release from one label to another,
// ending in a new caption; a check is a button click that sets a label's text.
//
//   klaviatura-floor startup LABELS BUTTONS OTHERS
//   klaviatura-floor drag N LABELS BUTTONS OTHERS
//   klaviatura-floor check N LABELS BUTTONS OTHERS
//   klaviatura-floor idle LABELS BUTTONS OTHERS

#include "driver.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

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

struct Window
{
    QWidget frame;
    std::vector<QLabel *> labels;
    std::vector<QPushButton *> buttons;
};

// Lays the widgets out in a grid over an 890×516 window, 28 pixels apart.
void build(Window &window, int labels, int buttons, int others)
{
    window.frame.resize(890, 516);
    window.frame.move(70, 151);
    int cell = 0;
    const auto place = [&](QWidget *widget) {
        widget->setGeometry(4 + (cell % 31) * 28, 4 + (cell / 31) * 28, 26, 26);
        ++cell;
    };
    for (int i = 0; i < labels; ++i) {
        auto *label = new QLabel(QString(QChar(u'А' + i % 32)), &window.frame);
        place(label);
        window.labels.push_back(label);
    }
    for (int i = 0; i < buttons; ++i) {
        auto *button = new QPushButton(&window.frame);
        place(button);
        window.buttons.push_back(button);
    }
    // The top-level window itself counts as one of the plain widgets.
    for (int i = 1; i < others; ++i)
        place(new QWidget(&window.frame));
    window.frame.show();
}

} // namespace

int main(int argc, char *argv[])
{
    const char *mode = argc > 1 ? argv[1] : "";
    const bool timed = std::strcmp(mode, "drag") == 0 || std::strcmp(mode, "check") == 0;
    const int first = timed ? 3 : 2;
    if (argc < first + 3) {
        std::fprintf(
            stderr, "usage: %s startup|drag N|check N|idle LABELS BUTTONS OTHERS\n", argv[0]);
        return 2;
    }
    const int repetitions = timed ? std::atoi(argv[2]) : 0;
    const int labels = std::atoi(argv[first]);
    const int buttons = std::atoi(argv[first + 1]);
    const int others = std::atoi(argv[first + 2]);

    FirstPaint firstPaint;
    QApplication app(argc, argv);
    if (std::strcmp(mode, "startup") == 0)
        app.installEventFilter(&firstPaint);
    Window window;
    build(window, labels, buttons, others);
    if (std::strcmp(mode, "startup") == 0)
        return QApplication::exec();

    Bench::settle({&window.frame});
    Bench::Pointer pointer;
    if (std::strcmp(mode, "drag") == 0) {
        QLabel *target = window.labels.at(1);
        const QPoint from = Bench::centreOf(window.labels.at(0));
        const QPoint to = Bench::centreOf(target);
        const auto drop = [&](int i) {
            pointer.drag(from, to);
            target->setText(i % 2 ? QStringLiteral("Б") : QStringLiteral("А"));
        };
        for (int i = 0; i < 20; ++i)
            drop(i);
        Bench::measure("drag", repetitions, drop);
        return 0;
    }
    if (std::strcmp(mode, "check") == 0) {
        QLabel *message = window.labels.at(2);
        QObject::connect(window.buttons.at(0), &QPushButton::clicked, message,
            [message] { message->setText(QStringLiteral("Молодец!")); });
        const QPoint button = Bench::centreOf(window.buttons.at(0));
        const auto check = [&](int) { pointer.click(button); };
        for (int i = 0; i < 20; ++i)
            check(i);
        Bench::measure("check", repetitions, check);
        return 0;
    }
    if (std::strcmp(mode, "idle") == 0) {
        std::printf("ready\n");
        std::fflush(stdout);
        return QApplication::exec();
    }
    return 2;
}
