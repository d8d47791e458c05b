// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "elements.h"
#include "letters/unit1.h"
#include "pointer.h"
#include "shell/program.h"
#include "widgets/formwindow.h"
#include "zones/unit2.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Where an element of a window lies on the screen.
QRect onScreen(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// A change of the screen as the window system tells it, RandR or a panel coming up: the screen's
// whole area and the part of it left to windows.
struct ScreenChange
{
    QRect geometry;
    QRect available;
};

// The screen the windows start on, and the frame each of them has there.
const QRect startScreen(0, 0, 1600, 1000);
const QRect firstGiven(70, 151, 894, 520);
const QRect secondGiven(88, 105, 895, 533);

void changeScreen(QScreen *screen, const ScreenChange &change)
{
    QWindowSystemInterface::handleScreenGeometryChange(screen, change.geometry, change.available);
    QCoreApplication::processEvents();
}

// Moves and sizes a window as the pupil does, to the given frame.
void pupilPlaces(QWidget *window, const QRect &frame)
{
    const QSize border = window->frameGeometry().size() - window->size();
    window->resize(frame.size() - border);
    window->move(frame.topLeft());
    QCoreApplication::processEvents();
}

} // namespace

Q_DECLARE_METATYPE(ScreenChange)
Q_DECLARE_METATYPE(QList<ScreenChange>)

// Screens too small for the windows at their given places and sizes: netbooks, school laptops at
// 125 %, a small screen at 300 %. Each window moves up and left just enough to fit the screen's
// available area, and where even that cannot hold it, it takes the whole area and scrolls. Every
// row runs on its own screen (tests/CMakeLists.txt); the offscreen platform draws a frame of 2
// device pixels around each window.
class TestSmallScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placesOnTheScreen_data();
    void placesOnTheScreen();
    void fitInto_data();
    void fitInto();
    void fitsAgainWhenTheScreenChanges_data();
    void fitsAgainWhenTheScreenChanges();
    void maximisedLeftToTheWindowSystem_data();
    void maximisedLeftToTheWindowSystem();
    void fitsOnAnotherScreen_data();
    void fitsOnAnotherScreen();
    void dragReachesKeysBelowTheView();
};

void TestSmallScreens::placesOnTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QRect>("firstFrame");
    QTest::addColumn<QRect>("secondFrame");
    QTest::addColumn<bool>("scrolls");

    QTest::newRow("full HD") << QSize(1920, 1080) << QRect(70, 151, 894, 520)
                             << QRect(88, 105, 895, 533) << false;
    // Both windows are narrow enough to keep their left edges; they move up to the screen's bottom.
    QTest::newRow("netbook 1024x600")
        << QSize(1024, 600) << QRect(70, 80, 894, 520) << QRect(88, 67, 895, 533) << false;
    // 1366x768 at 125 % is 1093x614 logical pixels, with a frame of 2 logical pixels.
    QTest::newRow("laptop 1366x768 at 125 %")
        << QSize(1093, 614) << QRect(70, 94, 894, 520) << QRect(88, 81, 895, 533) << false;
    // 1280x720 at 300 % is 427x240 logical pixels; the frame takes one of them on every side.
    QTest::newRow("1280x720 at 300 %")
        << QSize(427, 240) << QRect(0, 0, 427, 240) << QRect(0, 0, 427, 240) << true;
}

void TestSmallScreens::placesOnTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(QRect, firstFrame);
    QFETCH(QRect, secondFrame);
    QFETCH(bool, scrolls);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Each row is run on its own screen (tests/CMakeLists.txt): another screen is a fault of the
    // run, never a pass.
    QCOMPARE(available.size(), screen);

    Program program;
    TForm1 *form1 = program.form1();
    TForm2 *form2 = program.form2();
    QVERIFY(QTest::qWaitForWindowExposed(form1));
    form2->bringToFront();
    QVERIFY(QTest::qWaitForWindowExposed(form2));

    QCOMPARE(form1->frameGeometry(), firstFrame);
    QCOMPARE(form2->frameGeometry(), secondFrame);
    // What the pupil has to reach in each window: the check, its message, "Далее"; the hands
    // picture, which reaches lowest.
    const QList<std::pair<FormWindow *, QStringList>> reached = {
        {form1, {u"SpeedButton1"_s, u"Label94"_s, u"BitBtn2"_s}},
        {form2, {u"BitBtn1"_s, u"Label48"_s, u"Image11"_s}},
    };
    for (const auto &[window, names] : reached) {
        QVERIFY(available.contains(window->frameGeometry()));
        QCOMPARE(window->horizontalScrollBar()->isVisible(), scrolls);
        QCOMPARE(window->verticalScrollBar()->isVisible(), scrolls);
        if (scrolls) {
            // Scrolling reaches every element, out to the farthest.
            QCOMPARE(window->horizontalScrollBar()->maximum(),
                window->client()->minimumSize().width() - window->viewport()->width());
            QCOMPARE(window->verticalScrollBar()->maximum(),
                window->client()->minimumSize().height() - window->viewport()->height());
            QVERIFY(available.contains(onScreen(window->viewport())));
            continue;
        }
        for (const QString &name : names) {
            const auto *element = window->client()->findChild<QWidget *>(name);
            QVERIFY2(element, qPrintable(name));
            QVERIFY2(available.contains(onScreen(element)), qPrintable(name));
        }
    }
}

void TestSmallScreens::fitInto_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("fitted");

    const QRect panelBelow(0, 0, 1024, 570);
    QTest::newRow("fits where it is")
        << QRect(70, 151, 898, 400) << panelBelow << QRect(70, 151, 898, 400);
    QTest::newRow("reaches below the area: up just enough")
        << QRect(70, 151, 898, 543) << panelBelow << QRect(70, 27, 898, 543);
    QTest::newRow("reaches right of the area: left just enough")
        << QRect(300, 10, 898, 543) << panelBelow << QRect(126, 10, 898, 543);
    QTest::newRow("left of the area's start: onto its edge")
        << QRect(-40, 10, 898, 543) << QRect(48, 0, 976, 600) << QRect(48, 10, 898, 543);
    QTest::newRow("higher than the area: as high as it, from its top")
        << QRect(70, 151, 898, 543) << QRect(0, 30, 1024, 400) << QRect(70, 30, 898, 400);
    QTest::newRow("larger than the area both ways: the whole area")
        << QRect(70, 151, 898, 543) << QRect(10, 20, 427, 240) << QRect(10, 20, 427, 240);
    QTest::newRow("area to the right of the first screen")
        << QRect(1990, 151, 898, 543) << QRect(1920, 0, 1024, 600) << QRect(1990, 57, 898, 543);
}

void TestSmallScreens::fitInto()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, area);
    QFETCH(QRect, fitted);
    QCOMPARE(::fitInto(frame, area), fitted);
}

void TestSmallScreens::fitsAgainWhenTheScreenChanges_data()
{
    // What the pupil made of the first window before the change; null: nothing.
    QTest::addColumn<QRect>("pupilsFrame");
    QTest::addColumn<QList<ScreenChange>>("changes");
    QTest::addColumn<QRect>("firstFrame");
    QTest::addColumn<QRect>("secondFrame");
    QTest::addColumn<bool>("firstScrolls");
    QTest::addColumn<bool>("secondScrolls");

    const ScreenChange netbook {QRect(0, 0, 1024, 600), QRect(0, 0, 1024, 600)};
    const ScreenChange back {startScreen, startScreen};
    QTest::newRow("1600x1000 to 1024x700 with a panel below: the first window up just enough")
        << QRect() << QList {ScreenChange {QRect(0, 0, 1024, 700), QRect(0, 0, 1024, 660)}}
        << QRect(70, 140, 894, 520) << secondGiven << false << false;
    QTest::newRow("to a netbook: both up, as they start there")
        << QRect() << QList {netbook} << QRect(70, 80, 894, 520) << QRect(88, 67, 895, 533) << false
        << false;
    QTest::newRow("to a netbook and back: both at their given places again")
        << QRect() << QList {netbook, back} << firstGiven << secondGiven << false << false;
    QTest::newRow("to 427x240: each takes the whole area and scrolls")
        << QRect() << QList {ScreenChange {QRect(0, 0, 427, 240), QRect(0, 0, 427, 240)}}
        << QRect(0, 0, 427, 240) << QRect(0, 0, 427, 240) << true << true;
    QTest::newRow("a panel comes up at the top: down onto its edge what it covers")
        << QRect() << QList {ScreenChange {startScreen, QRect(0, 120, 1600, 880)}} << firstGiven
        << QRect(88, 120, 895, 533) << false << false;
    QTest::newRow("the pupil moved the first window up: it stays where it fits")
        << QRect(70, 20, 894, 520) << QList {netbook} << QRect(70, 20, 894, 520)
        << QRect(88, 67, 895, 533) << false << false;
    QTest::newRow("the pupil moved it down right: up and left just enough, and there it stays")
        << QRect(600, 400, 894, 520) << QList {netbook, back} << QRect(130, 80, 894, 520)
        << secondGiven << false << false;
    QTest::newRow("the pupil made it smaller: it keeps that size")
        << QRect(300, 300, 600, 400) << QList {netbook, back} << QRect(300, 200, 600, 400)
        << secondGiven << true << false;
    QTest::newRow("the pupil made it larger than the new area: it takes the whole area")
        << QRect(70, 151, 1200, 800) << QList {netbook} << QRect(0, 0, 1024, 600)
        << QRect(88, 67, 895, 533) << false << false;
}

// The screen changes under the running program: each window is fitted into the new area as it
// is at start, unless the pupil moved or sized it; then it moves only as far as it must.
void TestSmallScreens::fitsAgainWhenTheScreenChanges()
{
    QFETCH(QRect, pupilsFrame);
    QFETCH(QList<ScreenChange>, changes);
    QFETCH(QRect, firstFrame);
    QFETCH(QRect, secondFrame);
    QFETCH(bool, firstScrolls);
    QFETCH(bool, secondScrolls);
    QScreen *screen = QGuiApplication::primaryScreen();
    QCOMPARE(QGuiApplication::screens().size(), 1);
    const ScreenChange original {screen->geometry(), screen->availableGeometry()};
    const auto restore = qScopeGuard([&] { changeScreen(screen, original); });
    changeScreen(screen, {startScreen, startScreen});

    Program program;
    TForm1 *form1 = program.form1();
    TForm2 *form2 = program.form2();
    QVERIFY(QTest::qWaitForWindowExposed(form1));
    form2->bringToFront();
    QVERIFY(QTest::qWaitForWindowExposed(form2));
    QCOMPARE(form1->frameGeometry(), firstGiven);
    QCOMPARE(form2->frameGeometry(), secondGiven);
    if (!pupilsFrame.isNull()) {
        pupilPlaces(form1, pupilsFrame);
        QCOMPARE(form1->frameGeometry(), pupilsFrame);
    }

    for (const ScreenChange &change : std::as_const(changes))
        changeScreen(screen, change);
    QCOMPARE(screen->availableGeometry(), changes.last().available);
    QTRY_COMPARE(form1->frameGeometry(), firstFrame);
    QTRY_COMPARE(form2->frameGeometry(), secondFrame);
    QCoreApplication::processEvents();
    QCOMPARE(form1->verticalScrollBar()->isVisible(), firstScrolls);
    QCOMPARE(form2->verticalScrollBar()->isVisible(), secondScrolls);
}

void TestSmallScreens::maximisedLeftToTheWindowSystem_data()
{
    QTest::addColumn<Qt::WindowState>("state");
    QTest::newRow("maximised") << Qt::WindowMaximized;
    QTest::newRow("full screen") << Qt::WindowFullScreen;
}

// A window the pupil maximised, or made full screen, is the window system's to size: a smaller
// screen leaves it as it is, neither moved nor sized nor taken out of its state by the program.
void TestSmallScreens::maximisedLeftToTheWindowSystem()
{
    QFETCH(Qt::WindowState, state);
    QScreen *screen = QGuiApplication::primaryScreen();
    QCOMPARE(QGuiApplication::screens().size(), 1);
    const ScreenChange original {screen->geometry(), screen->availableGeometry()};
    const auto restore = qScopeGuard([&] { changeScreen(screen, original); });
    changeScreen(screen, {startScreen, startScreen});

    Program program;
    TForm1 *form1 = program.form1();
    QVERIFY(QTest::qWaitForWindowExposed(form1));
    form1->setWindowState(state);
    QTRY_VERIFY(form1->windowState() & state);
    QTRY_VERIFY(form1->frameGeometry() != firstGiven);
    const QRect asTheSystemSizedIt = form1->geometry();

    changeScreen(screen, {QRect(0, 0, 1024, 600), QRect(0, 0, 1024, 600)});
    QCoreApplication::processEvents();
    QVERIFY(form1->windowState() & state);
    QCOMPARE(form1->geometry(), asTheSystemSizedIt);
}

void TestSmallScreens::fitsOnAnotherScreen_data()
{
    QTest::addColumn<QRect>("pupilsFrame");
    QTest::addColumn<QRect>("firstFrame");

    // A full-HD screen with a netbook's screen to the right of it (offscreen-two.json).
    QTest::newRow("onto the smaller screen, past its bottom: up just enough")
        << QRect(1990, 151, 894, 520) << QRect(1990, 80, 894, 520);
    QTest::newRow("across both screens and on them: where the pupil put it")
        << QRect(1500, 50, 894, 520) << QRect(1500, 50, 894, 520);
    QTest::newRow("across both screens, past the smaller one's bottom: onto the smaller one")
        << QRect(1500, 151, 894, 520) << QRect(1920, 80, 894, 520);
}

// The pupil moves the first window onto the other screen.
void TestSmallScreens::fitsOnAnotherScreen()
{
    QFETCH(QRect, pupilsFrame);
    QFETCH(QRect, firstFrame);
    const QList<QScreen *> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 2);

    Program program;
    TForm1 *form1 = program.form1();
    QVERIFY(QTest::qWaitForWindowExposed(form1));
    QCOMPARE(form1->screen(), screens.at(0));
    pupilPlaces(form1, pupilsFrame);
    QCOMPARE(form1->screen(), screens.at(1));
    QTRY_COMPARE(form1->frameGeometry(), firstFrame);
}

// At 1280x720 and 200 % the first window scrolls, and its lowest keys start below the view: a
// letter held at the bottom of the view brings them up, and goes where the pupil then lets it go.
void TestSmallScreens::dragReachesKeysBelowTheView()
{
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(640, 360));
    Program program;
    TForm1 *form1 = program.form1();
    QVERIFY(QTest::qWaitForWindowExposed(form1));
    QScrollBar *bar = form1->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QLabel *source = tile(form1, u'Я');
    QLabel *target = slot(form1, u'Я');
    const QRect view(form1->viewport()->mapToGlobal(QPoint(0, 0)), form1->viewport()->size());
    QVERIFY(view.contains(Pointer::at(source)));
    QVERIFY(!view.contains(Pointer::at(target)));

    Pointer pointer;
    pointer.press(Pointer::at(source));
    pointer.moveTo(QPoint(Pointer::at(source).x(), view.bottom() - 4));
    QTRY_COMPARE(bar->value(), bar->maximum());
    QVERIFY(view.contains(Pointer::at(target)));
    pointer.moveTo(Pointer::at(target));
    pointer.release(Pointer::at(target));
    QCOMPARE(target->text(), u"Я"_s);
}

QTEST_MAIN(TestSmallScreens)
#include "tst_smallscreens.moc"
