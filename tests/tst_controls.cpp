// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/controls.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

// A key cap shows the style's drawing of a push button, look for look, though it draws each look
// once and shows it again after.
class TestControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keyCapLooksAsAButton_data();
    void keyCapLooksAsAButton();
};

using Change = std::function<void(QWidget *window, QPushButton *button)>;
Q_DECLARE_METATYPE(Change)

void TestControls::keyCapLooksAsAButton_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<Change>("change");

    const Change none = [](QWidget *, QPushButton *) {};
    QTest::newRow("up, in the active window") << true << none;
    QTest::newRow("up, in an inactive window") << false << none;
    QTest::newRow("held down") << true << Change([](QWidget *, QPushButton *button) {
        button->setDown(true);
    });
    QTest::newRow("under the mouse") << true << Change([](QWidget *, QPushButton *button) {
        button->setAttribute(Qt::WA_UnderMouse);
    });
    QTest::newRow("disabled") << true << Change([](QWidget *, QPushButton *button) {
        button->setEnabled(false);
    });
    QTest::newRow("another palette") << true << Change([](QWidget *window, QPushButton *) {
        window->setPalette(QPalette(QColor(0x42, 0x42, 0x42), QColor(0x30, 0x30, 0x30)));
    });
    QTest::newRow("another size") << true << Change([](QWidget *, QPushButton *button) {
        button->resize(40, 26);
    });
}

void TestControls::keyCapLooksAsAButton()
{
    QFETCH(bool, active);
    QFETCH(Change, change);

    QWidget window;
    window.resize(120, 50);
    KeyCap *cap = Controls::keyCap(&window, u"cap"_s, {10, 10, 26, 26});
    auto *button = new QPushButton(&window);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(60, 10, 26, 26);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (active) {
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    // The cap's up look is drawn and kept before the change.
    const QImage before = window.grab(cap->geometry()).toImage();
    QCOMPARE(before, window.grab(button->geometry()).toImage());

    change(&window, cap);
    change(&window, button);
    // Twice: once as the style draws it, once from what was kept.
    for (int time = 0; time < 2; ++time)
        QCOMPARE(window.grab(cap->geometry()).toImage(), window.grab(button->geometry()).toImage());
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
