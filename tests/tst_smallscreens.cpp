// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "letters/unit1.h"
#include "widgets/formwindow.h"
#include "shell/program.h"
#include "zones/unit2.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Where an element of a window lies on the screen.
QRect onScreen(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

} // namespace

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
    if (available.size() != screen)
        QSKIP("runs on another screen");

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
                window->extent().width() - window->viewport()->width());
            QCOMPARE(window->verticalScrollBar()->maximum(),
                window->extent().height() - window->viewport()->height());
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

QTEST_MAIN(TestSmallScreens)
#include "tst_smallscreens.moc"
