// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "elements.h"
#include "letters/unit1.h"
#include "pointer.h"
#include "shell/program.h"
#include "zones/unit2.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>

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

} // namespace

// The windows' texts have fixed colours, so their grounds are fixed too: under a dark desktop
// theme the windows look as under the default one, and every text stands out from its ground as
// WCAG 1.4.3 asks, measured from the pixels on the screen.
class TestDarkTheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void textsStandOut_data();
    void textsStandOut();
};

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

QTEST_MAIN(TestDarkTheme)
#include "tst_darktheme.moc"
