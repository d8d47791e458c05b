// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "elements.h"
#include "letters/unit1.h"
#include "shell/program.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A window of square cells, each of which notes the mouse events it is given.
class Grid : public QWidget
{
public:
    struct Heard
    {
        const QWidget *cell;
        QEvent::Type type;
        QPointF local;
        QPointF global;
    };

    static constexpr int columns = 8;
    static constexpr int rows = 6;
    static constexpr int side = 50;

    Grid()
    {
        setWindowFlag(Qt::FramelessWindowHint);
        resize(columns * side, rows * side);
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column) {
                auto *cell = new QWidget(this);
                cell->setGeometry(column * side, row * side, side, side);
                cell->installEventFilter(this);
                m_cells.append(cell);
            }
    }

    QWidget *cell(int column, int row) const { return m_cells.at(row * columns + column); }
    QList<Heard> heard;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            heard.append({static_cast<QWidget *>(watched), event->type(), mouse->position(),
                mouse->globalPosition()});
            return true;
        }
        default:
            return false;
        }
    }

private:
    QList<QWidget *> m_cells;
};

// Each pointer on each screen, with the start of a row's name that says so.
struct Driven
{
    QByteArray name;
    Pointer::Use use;
    int screen;
};

QList<Driven> everyPointerOnEveryScreen()
{
    QList<Driven> all;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i)
        for (const auto &[use, name] : {std::pair(Pointer::Use::Test, "test's"),
                 std::pair(Pointer::Use::Benchmark, "benchmark's")})
            all.append({QByteArray(name) + " pointer on screen " + QByteArray::number(i + 1)
                    + " at " + QByteArray::number(screens.at(i)->devicePixelRatio() * 100) + " %",
                use, i});
    return all;
}

} // namespace

Q_DECLARE_METATYPE(Pointer::Use)

// On every screen and at every ratio Qt scales by, a press, the moves of a drag and its release
// through the pointer reach the widget they are aimed at, at the point aimed at, for the tests
// and for the benchmark alike.
class TestPointer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void dragLandsWhereAimed_data();
    void dragLandsWhereAimed();
    void solvesTheLetterBoard_data();
    void solvesTheLetterBoard();
};

void TestPointer::initTestCase()
{
    // Without a scaled screen native and logical pixels are one, and nothing here could fail.
    const QList<QScreen *> screens = QGuiApplication::screens();
    QVERIFY2(std::any_of(screens.begin(), screens.end(),
                 [](const QScreen *screen) { return screen->devicePixelRatio() != 1.0; }),
        "run with QT_SCALE_FACTOR or on screens of a higher logical DPI");
}

void TestPointer::dragLandsWhereAimed_data()
{
    QTest::addColumn<Pointer::Use>("use");
    QTest::addColumn<int>("screen");
    QTest::addColumn<QPoint>("fromCell");
    QTest::addColumn<QPoint>("fromPoint"); // in the cell
    QTest::addColumn<QPoint>("toCell");
    QTest::addColumn<QPoint>("toPoint");
    const struct
    {
        const char *what;
        QPoint fromCell, fromPoint, toCell, toPoint;
    } drags[] = {
        {"top left corner cell to the bottom right one", {0, 0}, {25, 25}, {7, 5}, {25, 25}},
        {"near a cell's edge to near its neighbour's", {3, 2}, {47, 3}, {4, 2}, {2, 46}},
        {"far right to far left, off the middle", {6, 4}, {11, 38}, {1, 1}, {40, 9}},
    };
    for (const auto &drag : drags)
        for (const Driven &driven : everyPointerOnEveryScreen())
            QTest::addRow("%s, %s", driven.name.constData(), drag.what)
                << driven.use << driven.screen << drag.fromCell << drag.fromPoint << drag.toCell
                << drag.toPoint;
}

void TestPointer::dragLandsWhereAimed()
{
    QFETCH(Pointer::Use, use);
    QFETCH(int, screen);
    QFETCH(QPoint, fromCell);
    QFETCH(QPoint, fromPoint);
    QFETCH(QPoint, toCell);
    QFETCH(QPoint, toPoint);

    const QScreen *on = QGuiApplication::screens().at(screen);
    Grid grid;
    // At an odd place, off the cells' grid, that a window can have on a screen of each ratio: a
    // whole number of the screen's own pixels from its corner (a multiple of 4 at 125 %). A
    // window between two of them is at neither, and Qt 6.8 then reports its events from where
    // the screen has it, a fraction of a pixel off its geometry.
    grid.move(on->geometry().topLeft() + QPoint(36, 52));
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCOMPARE(grid.screen(), on);

    const QWidget *source = grid.cell(fromCell.x(), fromCell.y());
    const QWidget *target = grid.cell(toCell.x(), toCell.y());
    const QPoint from = Pointer::at(source, fromPoint);
    const QPoint to = Pointer::at(target, toPoint);
    Pointer pointer(use);
    pointer.drag(from, to);
    QCoreApplication::processEvents();

    // The press, three moves on the way and the release, all to the cell pressed, as Qt's widgets
    // hold the pointer from a press to its release.
    QCOMPARE(grid.heard.size(), 5);
    const QPoint steps[] = {from, from + (to - from) / 3, from + (to - from) * 2 / 3, to, to};
    for (int i = 0; i < 5; ++i) {
        const Grid::Heard &heard = grid.heard.at(i);
        QCOMPARE(heard.cell, source);
        QCOMPARE(heard.type,
            i == 0       ? QEvent::MouseButtonPress
                : i == 4 ? QEvent::MouseButtonRelease
                         : QEvent::MouseMove);
        QCOMPARE(heard.global, QPointF(steps[i]));
        QCOMPARE(heard.local, QPointF(source->mapFromGlobal(steps[i])));
    }
    QCOMPARE(grid.heard.first().local, QPointF(fromPoint));
    // Released over the cell aimed at, at the point aimed at.
    QCOMPARE(QApplication::widgetAt(grid.heard.last().global.toPoint()), target);
    QCOMPARE(target->mapFromGlobal(grid.heard.last().global), QPointF(toPoint));
}

void TestPointer::solvesTheLetterBoard_data()
{
    QTest::addColumn<Pointer::Use>("use");
    QTest::addColumn<int>("screen");
    for (const Driven &driven : everyPointerOnEveryScreen())
        QTest::addRow("%s", driven.name.constData()) << driven.use << driven.screen;
}

// As the benchmark solves it before it clicks «Далее»: every tile dragged onto its slot, then
// the check.
void TestPointer::solvesTheLetterBoard()
{
    QFETCH(Pointer::Use, use);
    QFETCH(int, screen);

    const QScreen *on = QGuiApplication::screens().at(screen);
    Program program;
    TForm1 *form1 = program.form1();
    // Near the screen's corner, where it fits whole even on a screen of 960×540 logical pixels.
    form1->move(on->geometry().topLeft() + QPoint(8, 12));
    QVERIFY(QTest::qWaitForWindowExposed(form1));
    QCOMPARE(form1->screen(), on);
    QVERIFY(on->geometry().contains(form1->frameGeometry()));

    Pointer pointer(use);
    for (const Keyboard::Key &key : Keyboard::keys) {
        const QLabel *shown = slot(form1, key.character);
        pointer.drag(Pointer::at(tile(form1, key.character)), Pointer::at(shown));
        QCOMPARE(shown->text(), QString(QChar(key.character)));
    }
    pointer.click(Pointer::at(element(form1, u"SpeedButton1"_s)));
    QCoreApplication::processEvents();
    QVERIFY(element(form1, u"BitBtn2"_s)->isEnabled());
}

QTEST_MAIN(TestPointer)
#include "tst_pointer.moc"
