// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/controls.h"

#include "core/fonts.h"

#include <QApplication>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

// A button and a key cap show the style's drawing of a push button, look for look, though they
// have the style draw each look once and show it again after.
class TestControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keyCapLooksAsAButton_data();
    void keyCapLooksAsAButton();
    void buttonLooksAsAPushButton_data();
    void buttonLooksAsAPushButton();
};

namespace {

// Fusion, counting the push buttons it draws.
class CountingStyle : public QProxyStyle
{
public:
    CountingStyle()
        : QProxyStyle(QStyleFactory::create(u"Fusion"_s))
    { }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override
    {
        if (element == CE_PushButton)
            ++drawn;
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    mutable int drawn = 0;
};

// Whether any pixel is tinted, as text laid out on a screen's subpixels is at its edges.
bool hasColourFringes(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel))
                return true;
        }
    return false;
}

} // namespace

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

void TestControls::buttonLooksAsAPushButton_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("preparedHidden");
    QTest::addColumn<Change>("beforeShown");
    QTest::addColumn<Change>("change");

    const Change none = [](QWidget *, QPushButton *) {};
    const auto row = [&none](const char *name, bool active, bool prepared, const Change &change,
                         const Change &beforeShown = {}) {
        QTest::newRow(name) << active << prepared << (beforeShown ? beforeShown : none) << change;
    };
    row("up, in the active window", true, false, none);
    row("up, in an inactive window", false, false, none);
    row("prepared before it was shown", true, true, none);
    row("prepared, in an inactive window", false, true, none);
    row("held down", true, true, [](QWidget *, QPushButton *b) { b->setDown(true); });
    row("under the mouse", true, true,
        [](QWidget *, QPushButton *b) { b->setAttribute(Qt::WA_UnderMouse); });
    row("focused", true, true, [](QWidget *, QPushButton *b) { b->setFocus(); });
    row("disabled", true, true, [](QWidget *, QPushButton *b) { b->setEnabled(false); });
    // Prepared while it could not be pressed, as «Далее» is until the board is solved.
    row("enabled after it was prepared", true, true,
        [](QWidget *, QPushButton *b) { b->setEnabled(true); },
        [](QWidget *, QPushButton *b) { b->setEnabled(false); });
    row("another palette", true, true, [](QWidget *window, QPushButton *) {
        window->setPalette(QPalette(QColor(0x42, 0x42, 0x42), QColor(0x30, 0x30, 0x30)));
    });
    row("another caption", true, true, [](QWidget *, QPushButton *b) { b->setText(u"Далее"_s); });
    row("another face", true, true,
        [](QWidget *, QPushButton *b) { b->setFont(Fonts::plain(13)); });
    row("another size", true, true, [](QWidget *, QPushButton *b) { b->resize(160, 33); });
}

void TestControls::buttonLooksAsAPushButton()
{
    QFETCH(bool, active);
    QFETCH(bool, preparedHidden);
    QFETCH(Change, beforeShown);
    QFETCH(Change, change);

    CountingStyle style;
    QWidget window;
    window.resize(500, 120);
    // Takes the focus when the window comes up, which neither button has unless a row gives it.
    auto *first = new QWidget(&window);
    first->setFocusPolicy(Qt::StrongFocus);
    const QFont font = Fonts::rounded(24, QFont::Bold);
    auto *button = static_cast<Button *>(Controls::focusButton(
        &window, u"button"_s, {10, 10, 201, 41}, u"Проверка"_s, font, Controls::red));
    auto *plain = new QPushButton(u"Проверка"_s, &window);
    plain->setGeometry(250, 10, 201, 41);
    plain->setFont(font);
    plain->setAutoDefault(true);
    Controls::setTextColour(plain, Controls::red);
    for (QWidget *widget : {static_cast<QWidget *>(button), static_cast<QWidget *>(plain)})
        widget->setStyle(&style);
    beforeShown(&window, button);
    beforeShown(&window, plain);
    if (preparedHidden)
        button->prepareLooks();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (active) {
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    first->setFocus();
    QCoreApplication::processEvents();
    const auto drawing = [&window](const QWidget *widget) {
        return window.grab(widget->geometry()).toImage();
    };
    QCOMPARE(drawing(button), drawing(plain));
    // Where the desktop lays text out on its subpixels, so does the button.
    if (qEnvironmentVariableIsSet("KLAVIATURA_TEST_SUBPIXEL"))
        QVERIFY(hasColourFringes(drawing(plain)));

    // Once as the style draws it, then from what was kept, without the style.
    change(&window, button);
    const QImage drawn = drawing(button);
    QCoreApplication::processEvents();
    const int styleDrew = style.drawn;
    const QImage kept = drawing(button);
    QCOMPARE(style.drawn, styleDrew);
    change(&window, plain);
    QCOMPARE(drawn, drawing(plain));
    QCOMPARE(kept, drawing(plain));
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
