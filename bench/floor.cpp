// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor the program is measured against: a bare Qt Widgets program with one window holding
// as many labels, buttons and plain widgets as the program creates, doing the same kinds of work
// with nothing of its own: a drag is the same press, moves and release from one label to another,
// ending in a new caption; a check is a button click that sets a label's text. Next to the
// program's second window it has a second window, built hidden with as many widgets, that a
// button click shows.
//
// For comparison only, two floors do more of what the program shows: a drag with the cursor
// changes a drag of the program makes (no drop while over the source, a move over the target, the
// target's own after the release), and a check on a button with the place, face, colour and
// caption of the program's check button.
//
//   klaviatura-floor startup LABELS BUTTONS OTHERS
//   klaviatura-floor next LABELS BUTTONS OTHERS LABELS2 BUTTONS2 OTHERS2
//   klaviatura-floor drag N LABELS BUTTONS OTHERS [cursors]
//   klaviatura-floor check N LABELS BUTTONS OTHERS [X,Y,W,H FONT COLOUR CAPTION]
//   klaviatura-floor rss LABELS BUTTONS OTHERS
//   klaviatura-floor idle LABELS BUTTONS OTHERS
//
// FONT and CAPTION are percent-encoded, FONT as QFont::toString() spells it.

#include "driver.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Window
{
    QWidget frame;
    std::vector<QLabel *> labels;
    std::vector<QPushButton *> buttons;
};

// Lays the widgets out in a grid over an 890×516 window, 28 pixels apart.
void build(Window &window, int labels, int buttons, int others, QPoint at = {70, 151})
{
    window.frame.resize(890, 516);
    window.frame.move(at);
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
}

// Changes the cursor as a drag of the program does, with no drag of its own: Qt's drag and drop
// would bring a nested event loop and a window of its own.
class DragCursors : public QObject
{
public:
    explicit DragCursors(const QWidget *target)
        : m_target(target)
    { }

    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            QGuiApplication::setOverrideCursor(Qt::ForbiddenCursor);
            m_over = false;
            break;
        case QEvent::MouseMove: {
            const QPointF at = static_cast<QMouseEvent *>(event)->globalPosition();
            const bool over = m_target->rect().contains(m_target->mapFromGlobal(at).toPoint());
            if (over != m_over)
                QGuiApplication::changeOverrideCursor(
                    over ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
            m_over = over;
            break;
        }
        case QEvent::MouseButtonRelease:
            QGuiApplication::restoreOverrideCursor();
            break;
        default:
            break;
        }
        return false;
    }

private:
    const QWidget *m_target;
    bool m_over = false;
};

} // namespace

int main(int argc, char *argv[])
{
    const char *mode = argc > 1 ? argv[1] : "";
    const bool timed = std::strcmp(mode, "drag") == 0 || std::strcmp(mode, "check") == 0;
    const bool next = std::strcmp(mode, "next") == 0;
    const int first = timed ? 3 : 2;
    if (argc < first + (next ? 6 : 3)) {
        std::fprintf(stderr,
            "usage: %s startup|drag N|check N|rss|idle LABELS BUTTONS OTHERS\n"
            "       %s next LABELS BUTTONS OTHERS LABELS2 BUTTONS2 OTHERS2\n",
            argv[0], argv[0]);
        return 2;
    }
    const int repetitions = timed ? std::atoi(argv[2]) : 0;
    const int labels = std::atoi(argv[first]);
    const int buttons = std::atoi(argv[first + 1]);
    const int others = std::atoi(argv[first + 2]);

    Bench::FirstPaint firstPaint;
    // As the program starts: with no desktop theme plugin of Qt's choosing, on every desktop.
    QGuiApplication::setDesktopSettingsAware(false);
    QApplication app(argc, argv);
    if (std::strcmp(mode, "startup") == 0)
        app.installEventFilter(&firstPaint);
    Window window;
    build(window, labels, buttons, others);
    window.frame.show();
    if (std::strcmp(mode, "startup") == 0)
        return QApplication::exec();

    Bench::settle({&window.frame});
    Pointer pointer(Pointer::Use::Benchmark);
    if (next) {
        Window second;
        build(second, std::atoi(argv[first + 3]), std::atoi(argv[first + 4]),
            std::atoi(argv[first + 5]), {88, 105});
        QObject::connect(window.buttons.at(0), &QPushButton::clicked, &second.frame, [&second] {
            second.frame.show();
            second.frame.raise();
            second.frame.activateWindow();
        });
        Bench::settle({&window.frame});
        Bench::FirstPaint shown(&second.frame);
        app.installEventFilter(&shown);
        std::printf("clicked_ns=%lld\n", Bench::monotonicNs());
        // Under callgrind, from the click to the end of the second window's first paint.
        CALLGRIND_START_INSTRUMENTATION;
        pointer.click(Pointer::at(window.buttons.at(0)));
        return QApplication::exec();
    }
    if (std::strcmp(mode, "drag") == 0) {
        QLabel *target = window.labels.at(1);
        DragCursors cursors(target);
        if (argc > first + 3 && std::strcmp(argv[first + 3], "cursors") == 0) {
            // Each label shows the pointing hand, as the program's tiles and slots do.
            for (QLabel *label : window.labels)
                label->setCursor(Qt::PointingHandCursor);
            // Qt hands a mouse event to the window first, then to the widget under it.
            window.frame.windowHandle()->installEventFilter(&cursors);
        }
        const QPoint from = Pointer::at(window.labels.at(0));
        const QPoint to = Pointer::at(target);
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
        if (argc > first + 6) {
            QPushButton *button = window.buttons.at(0);
            const QStringList place = QString::fromLatin1(argv[first + 3]).split(u',');
            button->setGeometry(place.at(0).toInt(), place.at(1).toInt(), place.at(2).toInt(),
                place.at(3).toInt());
            QFont font;
            font.fromString(QString::fromUtf8(QByteArray::fromPercentEncoding(argv[first + 4])));
            button->setFont(font);
            QPalette palette = button->palette();
            palette.setColor(QPalette::ButtonText, QColor(QString::fromLatin1(argv[first + 5])));
            button->setPalette(palette);
            button->setText(QString::fromUtf8(QByteArray::fromPercentEncoding(argv[first + 6])));
            // No other widget lies over it.
            button->raise();
            Bench::settle({&window.frame});
        }
        QObject::connect(window.buttons.at(0), &QPushButton::clicked, message,
            [message] { message->setText(QStringLiteral("Молодец!")); });
        const QPoint button = Pointer::at(window.buttons.at(0));
        const auto check = [&](int) { pointer.click(button); };
        for (int i = 0; i < 20; ++i)
            check(i);
        Bench::measure("check", repetitions, check);
        return 0;
    }
    if (std::strcmp(mode, "rss") == 0) {
        Bench::settle({&window.frame});
        Bench::printSettledResidentSet();
        return 0;
    }
    if (std::strcmp(mode, "idle") == 0) {
        std::printf("ready\n");
        std::fflush(stdout);
        return QApplication::exec();
    }
    return 2;
}
