// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/controls.h"

#include "core/fonts.h"

#include <QApplication>
#include <QProxyStyle>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>
#include <qpa/qplatformscreen.h>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>

using namespace Qt::StringLiterals;

// A button and a key cap show the style's drawing of a push button, look for look, though they
// have the style draw each look once and show it again after.
class TestControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void keyCapLooksAsAButton_data();
    void keyCapLooksAsAButton();
    void buttonLooksAsAPushButton_data();
    void buttonLooksAsAPushButton();
    // What a desktop changes under a running program.
    void looksFollowTheStyle_data();
    void looksFollowTheStyle();
    void looksFollowTheScreen_data();
    void looksFollowTheScreen();
    void captionFollowsTheTextScale();

private:
    QString m_style;
    QPalette m_palette;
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

// Fusion or Windows, always made where a style let go of lay before, as the allocator may make any
// new object: of three places, the one longest free. Switched back and forth, each style comes
// where one of the other kind lay.
class RecycledStyle : public QProxyStyle
{
public:
    explicit RecycledStyle(const QString &name)
        : QProxyStyle(QStyleFactory::create(name))
    { }

    static void *operator new(std::size_t size);
    static void operator delete(void *place);
};

alignas(RecycledStyle) unsigned char recycledPlaces[3][sizeof(RecycledStyle)];
std::deque<void *> freePlaces {recycledPlaces[0], recycledPlaces[1], recycledPlaces[2]};

void *RecycledStyle::operator new(std::size_t size)
{
    if (size > sizeof(RecycledStyle) || freePlaces.empty())
        qFatal("no place for another recycled style");
    void *place = freePlaces.front();
    freePlaces.pop_front();
    return place;
}

void RecycledStyle::operator delete(void *place)
{
    freePlaces.push_back(place);
}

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

// A key cap or a captioned button of the program beside a plain push button made alike, which the
// style draws afresh at every paint, in a window of their own.
struct Twins
{
    explicit Twins(bool cap)
    {
        window.resize(500, 120);
        // Takes the focus when the window comes up, which neither button has.
        auto *first = new QWidget(&window);
        first->setFocusPolicy(Qt::StrongFocus);
        if (cap) {
            button = Controls::keyCap(&window, u"cap"_s, {10, 10, 26, 26});
            plain = new QPushButton(&window);
            plain->setFocusPolicy(Qt::NoFocus);
            plain->setGeometry(250, 10, 26, 26);
        } else {
            const QFont font = Fonts::rounded(24, QFont::Bold);
            button = qobject_cast<Button *>(Controls::focusButton(
                &window, u"button"_s, {10, 10, 201, 41}, u"Проверка"_s, font, Controls::red));
            plain = new QPushButton(u"Проверка"_s, &window);
            plain->setGeometry(250, 10, 201, 41);
            plain->setFont(font);
            plain->setAutoDefault(true);
            Controls::setTextColour(plain, Controls::red);
        }
        first->setFocus();
    }

    QImage drawing(const QWidget *widget) { return window.grab(widget->geometry()).toImage(); }

    QWidget window;
    Button *button = nullptr;
    QPushButton *plain = nullptr;
};

} // namespace

void TestControls::initTestCase()
{
    m_style = QApplication::style()->name();
    m_palette = QApplication::palette();
}

void TestControls::cleanup()
{
    if (QApplication::style()->name() != m_style)
        QApplication::setStyle(QStyleFactory::create(m_style));
    QApplication::setPalette(m_palette);
}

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
    QTest::newRow("the desktop's palette") << true << Change([](QWidget *, QPushButton *) {
        QApplication::setPalette(QPalette(QColor(0x42, 0x42, 0x42), QColor(0x30, 0x30, 0x30)));
        // The new palette reaches the widgets through the event loop.
        QCoreApplication::processEvents();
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
    QTest::addColumn<Change>("beforeShown");
    QTest::addColumn<Change>("change");

    const Change none = [](QWidget *, QPushButton *) {};
    const auto row = [&none](const char *name, bool active, const Change &change,
                         const Change &beforeShown = {}) {
        QTest::newRow(name) << active << (beforeShown ? beforeShown : none) << change;
    };
    row("up, in the active window", true, none);
    row("up, in an inactive window", false, none);
    row("held down", true, [](QWidget *, QPushButton *b) { b->setDown(true); });
    row("under the mouse", true,
        [](QWidget *, QPushButton *b) { b->setAttribute(Qt::WA_UnderMouse); });
    row("focused", true, [](QWidget *, QPushButton *b) { b->setFocus(); });
    row("disabled", true, [](QWidget *, QPushButton *b) { b->setEnabled(false); });
    // Drawn while it could not be pressed, as «Далее» is until the board is solved.
    row(
        "enabled after it was drawn disabled", true,
        [](QWidget *, QPushButton *b) { b->setEnabled(true); },
        [](QWidget *, QPushButton *b) { b->setEnabled(false); });
    row("another palette", true, [](QWidget *window, QPushButton *) {
        window->setPalette(QPalette(QColor(0x42, 0x42, 0x42), QColor(0x30, 0x30, 0x30)));
    });
    row("another caption", true, [](QWidget *, QPushButton *b) { b->setText(u"Далее"_s); });
    row("another face", true, [](QWidget *, QPushButton *b) { b->setFont(Fonts::plain(13)); });
    row("another size", true, [](QWidget *, QPushButton *b) { b->resize(160, 33); });
    row("the desktop's palette", true, [](QWidget *, QPushButton *) {
        QApplication::setPalette(QPalette(QColor(0x42, 0x42, 0x42), QColor(0x30, 0x30, 0x30)));
        // The new palette reaches the widgets through the event loop.
        QCoreApplication::processEvents();
    });
}

void TestControls::buttonLooksAsAPushButton()
{
    QFETCH(bool, active);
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

void TestControls::looksFollowTheStyle_data()
{
    QTest::addColumn<bool>("cap");
    QTest::addColumn<bool>("recycled");
    QTest::addColumn<int>("switches");
    // The allocator makes a new style where an old one lay now and then, in a few hundred
    // switches; a recycled one, every time.
    QTest::newRow("key cap") << true << false << 200;
    QTest::newRow("button with a caption") << false << false << 200;
    QTest::newRow("key cap, a style where the last but one lay") << true << true << 40;
    QTest::newRow("button, a style where the last but one lay") << false << true << 40;
}

void TestControls::looksFollowTheStyle()
{
    QFETCH(bool, cap);
    QFETCH(bool, recycled);
    QFETCH(int, switches);

    Twins twins(cap);
    twins.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&twins.window));
    // As a desktop's settings switch the style of the programs running back and forth, each time
    // to a new style object.
    for (int time = 0; time < switches; ++time) {
        const QString name = time % 2 ? u"Windows"_s : u"Fusion"_s;
        QApplication::setStyle(recycled ? new RecycledStyle(name) : QStyleFactory::create(name));
        QCoreApplication::processEvents();
        const QString where = u"%1, switch %2"_s.arg(name).arg(time + 1);
        // Once as the style draws it, once from what was kept.
        for (int shown = 0; shown < 2; ++shown) {
            QVERIFY2(twins.drawing(twins.button) == twins.drawing(twins.plain), qPrintable(where));
            QCoreApplication::processEvents();
        }
    }
}

void TestControls::looksFollowTheScreen_data()
{
    QTest::addColumn<bool>("cap");
    QTest::newRow("key cap") << true;
    QTest::newRow("button with a caption") << false;
}

void TestControls::looksFollowTheScreen()
{
    QFETCH(bool, cap);

    // From screen to screen, each of another pixel ratio than the one before, and back again.
    QList<QScreen *> screens = QGuiApplication::screens();
    screens.append(screens.first());
    QVERIFY2(std::any_of(screens.cbegin(), screens.cend(),
                 [&screens](const QScreen *screen) {
                     return screen->devicePixelRatio() != screens.first()->devicePixelRatio();
                 }),
        "the platform gives screens of more than one pixel ratio");
    Twins twins(cap);
    for (QScreen *screen : std::as_const(screens)) {
        twins.window.move(screen->geometry().topLeft() + QPoint(40, 40));
        if (!twins.window.isVisible()) {
            twins.window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&twins.window));
        }
        QCoreApplication::processEvents();
        QCOMPARE(twins.window.screen(), screen);
        QCOMPARE(twins.window.devicePixelRatio(), screen->devicePixelRatio());
        const QString where = u"at %1×"_s.arg(screen->devicePixelRatio());
        for (int shown = 0; shown < 2; ++shown) {
            const QImage drawing = twins.drawing(twins.button);
            QCOMPARE(drawing.devicePixelRatio(), screen->devicePixelRatio());
            QVERIFY2(drawing == twins.drawing(twins.plain), qPrintable(where));
            QCoreApplication::processEvents();
        }
    }
}

void TestControls::captionFollowsTheTextScale()
{
    // A caption in the desktop's face, whose size is given in points.
    QWidget window;
    window.resize(300, 60);
    auto *button = new Button(u"Далее"_s, &window);
    button->setGeometry(10, 10, 121, 33);
    auto *plain = new QPushButton(u"Далее"_s, &window);
    plain->setGeometry(150, 10, 121, 33);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto drawing = [&window](const QWidget *widget) {
        return window.grab(widget->geometry()).toImage();
    };
    QCOMPARE(drawing(button), drawing(plain));
    QCoreApplication::processEvents();
    QCOMPARE(drawing(button), drawing(plain));

    // The desktop's text scaled by half as much again: a point takes more pixels.
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        QSKIP("Qt does not pass a screen's new logical DPI on while a scale factor is forced");
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (std::any_of(screens.cbegin(), screens.cend(),
            [](const QScreen *screen) { return screen->devicePixelRatio() != 1; }))
        QSKIP("Qt scales screens by their DPI here and does not pass a new logical DPI on "
              "(tst_controls_text_scale runs this on one screen of 96 DPI)");
    const QImage before = drawing(plain);
    QPlatformScreen *screen = window.screen()->handle();
    const QDpi dpi = screen->logicalDpi();
    const auto restore = qScopeGuard([&] {
        QWindowSystemInterface::handleScreenLogicalDotsPerInchChange(
            screen->screen(), dpi.first, dpi.second);
        QCoreApplication::processEvents();
    });
    QWindowSystemInterface::handleScreenLogicalDotsPerInchChange(
        screen->screen(), dpi.first * 1.5, dpi.second * 1.5);
    QCoreApplication::processEvents();
    QVERIFY(drawing(plain) != before);
    for (int shown = 0; shown < 2; ++shown) {
        QCOMPARE(drawing(button), drawing(plain));
        QCoreApplication::processEvents();
    }
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
