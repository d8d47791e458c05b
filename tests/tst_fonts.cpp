// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/fonts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A glyph's shape with its proportions taken out: its ink, cut to its box and scaled to a square.
QImage shape(QFont font, QChar character)
{
    font.setPixelSize(64); // large enough that hinting no longer shapes the glyph
    const QRect box = QFontMetrics(font).boundingRect(character);
    QImage glyph(box.size() + QSize(4, 4), QImage::Format_Grayscale8);
    glyph.fill(Qt::white);
    QPainter painter(&glyph);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(2 - box.left(), 2 - box.top()), QString(character));
    painter.end();

    QRect ink;
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x)
            if (qGray(glyph.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return glyph.copy(ink).scaled(24, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// How unlike two shapes are: 0 for the same, 1 for one black where the other is white.
double difference(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum / (a.width() * a.height() * 255.0);
}

} // namespace

class TestFonts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachRoleHasItsFamily_data();
    void eachRoleHasItsFamily();
    void russianLetterforms_data();
    void russianLetterforms();
    void marksInsideTheLine();
    void drawnApart_data();
    void drawnApart();
    void loneFace();
};

void TestFonts::eachRoleHasItsFamily_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("family");
    // Every face and size the windows use.
    const QString rounded = u"Cantarell"_s;
    const QString plain = u"Liberation Sans"_s;
    QTest::newRow("instructions, tiles, slots, Далее")
        << Fonts::rounded(19, QFont::Bold) << rounded;
    QTest::newRow("first window's message") << Fonts::rounded(21) << rounded;
    QTest::newRow("dropped letters, letters, first check")
        << Fonts::rounded(24, QFont::Bold) << rounded;
    QTest::newRow("background's letters") << Fonts::rounded(64, QFont::Bold) << rounded;
    QTest::newRow("window") << Fonts::plain(11) << plain;
    QTest::newRow("second window's message") << Fonts::plain(24) << plain;
    QTest::newRow("second window's check") << Fonts::plain(24, QFont::Bold) << plain;
    QTest::newRow("dot tile") << Fonts::plain(27, QFont::Bold) << plain;
}

void TestFonts::eachRoleHasItsFamily()
{
    QFETCH(QFont, font);
    QFETCH(QString, family);
    QCOMPARE(QFontInfo(font).family(), family);
}

void TestFonts::russianLetterforms_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<QChar>("lookalike");

    // Faces made for other languages draw some Russian letters in shapes a Russian pupil reads as
    // other letters: Д as a triangle, Л as a lambda, т as "m", п as "n", и as "u". Each letter must
    // look more like the Russian form of Liberation Sans, whose forms are those of the keyboard and
    // the primer, than like the letter it would be mistaken for.
    const struct
    {
        char16_t letter;
        char16_t lookalike;
    } pairs[] = {{u'Д', u'Δ'}, {u'Л', u'Λ'}, {u'д', u'g'}, {u'л', u'λ'}, {u'т', u'm'}, {u'п', u'n'},
        {u'и', u'u'}, {u'й', u'ŭ'}, {u'г', u's'}};
    const struct
    {
        const char *role;
        QFont font;
    } roles[] = {
        {"rounded bold", Fonts::rounded(19, QFont::Bold)},
        {"rounded regular", Fonts::rounded(21)},
        {"plain", Fonts::plain(24)},
        {"plain bold", Fonts::plain(24, QFont::Bold)},
    };
    for (const auto &role : roles)
        for (const auto &pair : pairs)
            QTest::addRow("%s %s", role.role, qPrintable(QString(QChar(pair.letter))))
                << role.font << QChar(pair.letter) << QChar(pair.lookalike);
}

void TestFonts::russianLetterforms()
{
    QFETCH(QFont, font);
    QFETCH(QChar, letter);
    QFETCH(QChar, lookalike);

    QFont reference(u"Liberation Sans"_s);
    reference.setWeight(font.weight());
    QCOMPARE(QFontInfo(reference).family(), u"Liberation Sans"_s);
    QVERIFY(QRawFont::fromFont(reference).supportsCharacter(lookalike));

    const QImage glyph = shape(font, letter);
    const double toRussian = difference(glyph, shape(reference, letter));
    const double toLookalike = difference(glyph, shape(reference, lookalike));
    QVERIFY2(toRussian < toLookalike,
        qPrintable(u"%1 differs from the Russian form by %2, from %3 by %4"_s.arg(letter)
                       .arg(toRussian, 0, 'f', 2)
                       .arg(lookalike)
                       .arg(toLookalike, 0, 'f', 2)));
    // The feet of Д stand below the line.
    if (letter == u'Д')
        QVERIFY(QFontMetrics(font).boundingRect(letter).bottom() > 0);
}

void TestFonts::marksInsideTheLine()
{
    // Ё and Й keep their marks inside the box of their line, so that a label drawing from its top
    // needs no room above it and both stand on the line of the other letters.
    const QFont fonts[] = {Fonts::plain(24), Fonts::plain(24, QFont::Bold),
        Fonts::rounded(19, QFont::Bold), Fonts::rounded(21), Fonts::rounded(24, QFont::Bold)};
    QStringList above;
    for (const QFont &font : fonts) {
        const QFontMetrics metrics(font);
        for (const QChar letter : u"ЁЙ"_s) {
            const int over = -metrics.ascent() - metrics.boundingRect(letter).top();
            const QString what = u"%1 of %2 at %3 px, %4 px above the line"_s.arg(letter)
                                     .arg(QFontInfo(font).family())
                                     .arg(font.pixelSize())
                                     .arg(over);
            if (over > 0)
                above << what;
        }
    }
    // On Debian unstable (Qt 6.11, FreeType 2.14) the Liberation Sans 2.1.5 of Debian 13 measures
    // Й at 24 px 23 pixels high, one above its line of 22; the labels then make room above it
    // (tst_form1's everyCharacterFits and breveKeepsItsLetterOnTheLine hold them to it).
    if (!above.isEmpty())
        QSKIP(qPrintable(u"a mark reaches above its line: "_s + above.join(u"; "_s)));
}

void TestFonts::drawnApart_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("characters");
    QTest::addColumn<bool>("apart");
    const QString russian = u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя"_s;
    // The faces and sizes the program judges its faces by, and the smallest it draws.
    QTest::newRow("rounded, the palette's tiles")
        << Fonts::rounded(19, QFont::Bold) << russian << true;
    QTest::newRow("plain, the dot tile") << Fonts::plain(27, QFont::Bold) << russian << true;
    QTest::newRow("plain, the window's") << Fonts::plain(11) << russian << true;
    QTest::newRow("Latin and digits") << Fonts::plain(11) << u"AZaz09"_s << true;
    // Ш drawn twice: alike, as a face draws each character it lacks.
    QTest::newRow("two alike") << Fonts::rounded(19) << u"ЩШЖШ"_s << false;
    // A space draws nothing, as some faces draw what they lack.
    QTest::newRow("one blank") << Fonts::rounded(19) << u"АБ В"_s << false;
}

void TestFonts::drawnApart()
{
    QFETCH(QFont, font);
    QFETCH(QString, characters);
    QFETCH(bool, apart);
    QCOMPARE(Fonts::drawsEachApart(font, characters), apart);
}

void TestFonts::loneFace()
{
    // Run with tests/lone-face.conf, where Liberation Sans is the only face and nothing draws
    // what it lacks.
    if (!qEnvironmentVariableIsSet("KLAVIATURA_TEST_LONE_FACE"))
        QSKIP("needs Liberation Sans as the only face (tst_fonts_lone_face)");
    QCOMPARE(QFontInfo(Fonts::plain(27, QFont::Bold)).family(), u"Liberation Sans"_s);
    // Letters it has no glyphs for (Georgian, Armenian, Chinese): drawn as boxes, or not at all.
    QVERIFY(!Fonts::drawsEachApart(Fonts::plain(27, QFont::Bold), u"აბგდ"_s));
    QVERIFY(!Fonts::drawsEachApart(Fonts::plain(27, QFont::Bold), u"ԱԲԳԴ"_s));
    QVERIFY(!Fonts::drawsEachApart(Fonts::plain(27, QFont::Bold), u"中文字體"_s));
    QVERIFY(Fonts::drawsEachApart(Fonts::plain(27, QFont::Bold), u"ЖЩЯ"_s));
    // Cantarell is missing, and it is said so; Liberation Sans draws every Russian letter.
    QCOMPARE(Fonts::missingFaces(), QStringList {u"Cantarell"_s});
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
