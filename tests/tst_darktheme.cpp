// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "elements.h"
#include "letters/unit1.h"
#include "pointer.h"
#include "shell/program.h"
#include "zones/unit2.h"

#include <QApplication>
#include <QLabel>
#include <QMetaEnum>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A dark desktop theme as qt6ct's "darker" scheme gives it: light texts on dark grounds.
QPalette darkPalette()
{
    QPalette dark(QColor(0x42, 0x42, 0x42), QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return dark;
}

// A text element of a window, its text and where it lies in the client area.
struct Text
{
    QWidget *widget;
    QString text;
    QRect rect;
    int pixelSize;
    bool large; // WCAG's large text: 18 points (24 px), or 14 points (18.67 px) in bold
};

QString textOf(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<QPushButton *>(widget))
        return button->text();
    return {};
}

void setTextOf(QWidget *widget, const QString &text)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        label->setText(text);
    else if (auto *button = qobject_cast<QPushButton *>(widget))
        button->setText(text);
}

// Every text the pupil reads in the window; greyed-out buttons are not read.
QList<Text> textsOf(FormWindow *window)
{
    QList<Text> texts;
    for (QWidget *widget : window->client()->findChildren<QWidget *>()) {
        const QString text = textOf(widget);
        if (text.isEmpty() || !widget->isVisible() || !widget->isEnabled())
            continue;
        const QFontInfo font(widget->font());
        texts.append({widget, text,
            QRect(widget->mapTo(window->client(), QPoint(0, 0)), widget->size()), font.pixelSize(),
            font.pixelSize() >= 24 || (font.pixelSize() * 3 >= 56 && font.bold())});
    }
    return texts;
}

// Every widget of a window: the window itself and all it holds but other windows, in the order
// they were made.
QWidgetList widgetsOf(QWidget *window)
{
    QWidgetList widgets {window};
    for (QWidget *widget : window->findChildren<QWidget *>())
        if (widget->window() == window)
            widgets.append(widget);
    return widgets;
}

QString describe(const QWidget *widget)
{
    return QString::fromLatin1(widget->metaObject()->className()) + u' ' + widget->objectName();
}

// Where two palettes differ in a colour the windows draw with, as "group role"; empty where they
// do not. The windows show no links.
QString differenceOf(const QPalette &shown, const QPalette &expected)
{
    for (const QPalette::ColorGroup group :
        {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto role = QPalette::ColorRole(r);
            if (role == QPalette::Link || role == QPalette::LinkVisited || role == QPalette::NoRole)
                continue;
            if (shown.brush(group, role) != expected.brush(group, role))
                return u"%1 %2: %3 instead of %4"_s.arg(
                    QLatin1StringView(
                        QMetaEnum::fromType<QPalette::ColorGroup>().valueToKey(group)),
                    QLatin1StringView(QMetaEnum::fromType<QPalette::ColorRole>().valueToKey(role)),
                    shown.color(group, role).name(), expected.color(group, role).name());
        }
    return {};
}

} // namespace

// How the desktop's theme changes under the running program.
enum class Change {
    ApplicationPalette, // a palette given to the whole application
    ClassPalettes, // palettes given to every widget of a class, as some themes give labels theirs
    ThemeChange, // the windowing system says the theme changed: Qt takes its palettes again
    StyleChange, // another style for the application
    // As qt6ct does when its settings are saved: a theme change sent to every widget and, unless
    // the application had chosen its palette when the event loop began, the theme's palette set
    // on every widget.
    PaletteOnEveryWidget,
};

// How far the second window is when the theme changes.
enum class Stage { SecondNotMade, SecondHidden, BothShown };

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Stage)

// The windows' texts have fixed colours, so their grounds are fixed too: under a dark desktop
// theme the windows look as under the default one, and every text stands out from its ground as
// WCAG 1.4.3 asks, measured from the pixels on the screen.
class TestDarkTheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void textsStandOut_data();
    void textsStandOut();
    void keepsItsPalette_data();
    void keepsItsPalette();

private:
    // Each widget's palette of both windows, shown under the default theme with nothing changed.
    QList<QPalette> m_form1;
    QList<QPalette> m_form2;
};

void TestDarkTheme::initTestCase()
{
    Program program;
    program.form2()->bringToFront();
    QVERIFY(QTest::qWaitForWindowExposed(program.form2()));
    QTRY_VERIFY(program.preparation().isDone());
    for (QWidget *widget : widgetsOf(program.form1()))
        m_form1.append(widget->palette());
    for (QWidget *widget : widgetsOf(program.form2()))
        m_form2.append(widget->palette());
}

void TestDarkTheme::cleanup()
{
    QApplication::setPalette(QApplication::style()->standardPalette());
}

void TestDarkTheme::textsStandOut_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("forButtons");
    QTest::addColumn<bool>("whileShown");

    QTest::newRow("default theme") << false << false << false;
    QTest::newRow("dark theme") << true << false << false;
    QTest::newRow("dark theme with its own button colours") << true << true << false;
    QTest::newRow("dark theme chosen while the windows are shown") << true << false << true;
}

void TestDarkTheme::textsStandOut()
{
    QFETCH(bool, dark);
    QFETCH(bool, forButtons);
    QFETCH(bool, whileShown);
    const auto applyTheme = [&] {
        if (!dark)
            return;
        QApplication::setPalette(darkPalette());
        if (forButtons)
            QApplication::setPalette(darkPalette(), "QPushButton");
    };
    if (!whileShown)
        applyTheme();

    Program program;
    TForm1 *form1 = program.form1();
    TForm2 *form2 = program.form2();
    QVERIFY(QTest::qWaitForWindowExposed(form1));
    if (whileShown)
        applyTheme();

    // Texts of every kind on the screen: a letter on a slot, both windows' failure messages.
    Pointer pointer;
    const auto element = [](FormWindow *window, const QString &name) {
        return window->client()->findChild<QWidget *>(name);
    };
    // The tile "Я" and the slot of its key.
    auto *tile = qobject_cast<QLabel *>(element(form1, u"Label54"_s));
    auto *slot = qobject_cast<QLabel *>(element(form1, u"Label10"_s));
    QVERIFY(tile && slot);
    pointer.drag(Pointer::at(tile), Pointer::at(slot));
    QCOMPARE(slot->text(), tile->text());
    // The second window comes up over the first; its own check button lies clear of the first.
    form2->bringToFront();
    QVERIFY(QTest::qWaitForWindowExposed(form2));
    for (auto [window, check] : {std::pair<FormWindow *, QString>(form1, u"SpeedButton1"_s),
             std::pair<FormWindow *, QString>(form2, u"BitBtn1"_s)}) {
        pointer.press(Pointer::at(element(window, check)));
        pointer.release(Pointer::at(element(window, check)));
    }

    for (FormWindow *window :
        {static_cast<FormWindow *>(form1), static_cast<FormWindow *>(form2)}) {
        const QList<Text> texts = textsOf(window);
        QVERIFY(texts.size() > 10);
        const QImage shown
            = window->client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (const Text &t : texts)
            setTextOf(t.widget, QString());
        const QImage ground
            = window->client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (const Text &t : texts)
            setTextOf(t.widget, t.text);
        QCOMPARE(shown.size(), ground.size());
        const qreal ratio = shown.devicePixelRatio();

        for (const Text &t : texts) {
            const QRect pixels = QRect((t.rect.topLeft() * ratio), t.rect.size() * ratio)
                                     .intersected(shown.rect());
            // The text's colour is that of its glyphs' cores: of all the pixels it changes, the
            // one that differs most from the ground under it.
            QRgb ink = 0;
            qreal strongest = 0;
            for (int y = pixels.top(); y <= pixels.bottom(); ++y)
                for (int x = pixels.left(); x <= pixels.right(); ++x) {
                    const qreal c = contrast(shown.pixel(x, y), ground.pixel(x, y));
                    if (c > strongest) {
                        strongest = c;
                        ink = shown.pixel(x, y);
                    }
                }
            QVERIFY2(strongest > 1, qPrintable(window->objectName() + u' ' + t.text));
            // The ground is what the text is drawn over: every pixel it changes, as it was.
            qreal weakest = 100;
            for (int y = pixels.top(); y <= pixels.bottom(); ++y)
                for (int x = pixels.left(); x <= pixels.right(); ++x)
                    if (shown.pixel(x, y) != ground.pixel(x, y))
                        weakest = std::min(weakest, contrast(ink, ground.pixel(x, y)));
            const qreal needed = t.large ? 3.0 : 4.5;
            QVERIFY2(weakest >= needed,
                qPrintable(u"%1 \"%2\" (%3 px): %4:1 against the ground, %5:1 needed"_s.arg(
                    t.widget->objectName(), t.text, QString::number(t.pixelSize),
                    QString::number(weakest, 'f', 2), QString::number(needed))));
        }
    }
}

void TestDarkTheme::keepsItsPalette_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<Stage>("stage");

    const std::pair<const char *, Change> changes[] = {
        {"application palette", Change::ApplicationPalette},
        {"class palettes", Change::ClassPalettes},
        {"theme change", Change::ThemeChange},
        {"style change", Change::StyleChange},
        {"palette on every widget", Change::PaletteOnEveryWidget},
    };
    const std::pair<const char *, Stage> stages[] = {
        {"before the second window is made", Stage::SecondNotMade},
        {"while the second window is hidden", Stage::SecondHidden},
        {"with both windows shown", Stage::BothShown},
    };
    for (const auto &[changeName, change] : changes)
        for (const auto &[stageName, stage] : stages)
            QTest::addRow("%s %s", changeName, stageName) << change << stage;
}

// Whatever the theme changes, whenever it does, every widget of both windows keeps the palette it
// has under the default theme: the windows hold the style's light palette, and each element its
// own text colour over it.
void TestDarkTheme::keepsItsPalette()
{
    QFETCH(Change, change);
    QFETCH(Stage, stage);
    // As the program starts: no palette chosen, the style the platform gives.
    QApplication::setPalette(QPalette());
    const QString style = QApplication::style()->name();
    const auto restore = qScopeGuard([&style] {
        // A new style also takes back the palettes given to classes.
        QApplication::setStyle(style);
        QApplication::setPalette(QPalette());
    });

    Program program;
    // What a platform theme learns as the event loop begins.
    const bool applicationChosePalette = QCoreApplication::testAttribute(Qt::AA_SetPalette);
    if (stage == Stage::SecondNotMade) {
        QVERIFY(program.form1()->findChildren<TForm2 *>().isEmpty());
    } else {
        program.form2();
        QVERIFY(QTest::qWaitForWindowExposed(program.form1()));
        QVERIFY(!program.form2()->isVisible());
    }
    if (stage == Stage::BothShown) {
        program.form2()->bringToFront();
        QVERIFY(QTest::qWaitForWindowExposed(program.form2()));
    }

    switch (change) {
    case Change::ApplicationPalette:
        QApplication::setPalette(darkPalette());
        break;
    case Change::ClassPalettes:
        // Of the classes a platform theme gives palettes, those the windows are made of.
        for (const char *className : {"QLabel", "QAbstractButton"})
            QApplication::setPalette(darkPalette(), className);
        break;
    case Change::ThemeChange:
        QWindowSystemInterface::handleThemeChange<QWindowSystemInterface::SynchronousDelivery>();
        break;
    case Change::StyleChange:
        QApplication::setStyle(QStyleFactory::create(u"Windows"_s));
        break;
    case Change::PaletteOnEveryWidget:
        for (QWidget *widget : QApplication::allWidgets()) {
            QEvent themeChange(QEvent::ThemeChange);
            QCoreApplication::sendEvent(widget, &themeChange);
            if (!applicationChosePalette)
                widget->setPalette(darkPalette());
        }
        break;
    }

    program.form2()->bringToFront();
    QVERIFY(QTest::qWaitForWindowExposed(program.form2()));
    QTRY_VERIFY(program.preparation().isDone());
    for (auto [window, expected] :
        {std::pair<QWidget *, const QList<QPalette> *>(program.form1(), &m_form1),
            std::pair<QWidget *, const QList<QPalette> *>(program.form2(), &m_form2)}) {
        const QWidgetList widgets = widgetsOf(window);
        QCOMPARE(widgets.size(), expected->size());
        for (qsizetype i = 0; i < widgets.size(); ++i) {
            const QString difference = differenceOf(widgets[i]->palette(), expected->at(i));
            QVERIFY2(difference.isEmpty(), qPrintable(describe(widgets[i]) + u": "_s + difference));
        }
    }
}

QTEST_MAIN(TestDarkTheme)
#include "tst_darktheme.moc"
