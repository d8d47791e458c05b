// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/spoken.h"
#include "keys.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using Shapes::Finger;
using Shapes::Hand;

// The Russian a screen reader speaks, phrase by phrase, as a pupil hears it.
class TestSpoken : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this slot with said() by the _data suffix: it runs first and fills the table,
    // then said() runs once for each row. Renaming one means renaming the other.
    void said_data();
    void said();
    // Has no _data partner, so it runs once and walks the whole keyboard by itself.
    void slotsNamedApartAndWithoutTheirAnswer();
};

void TestSpoken::said_data()
{
    // The columns come before any row, and their names and types are what said() fetches. Each
    // row's phrase is built here, while the table is being filled, so every Spoken call below has
    // returned before the first comparison.
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("expected");

    // A letter and a digit are introduced by their noun, "буква" or "цифра"; a sign is spoken by
    // its word alone.
    QTest::newRow("letter") << Spoken::character(u'Й') << u"буква Й"_s;
    QTest::newRow("digit") << Spoken::character(u'0') << u"цифра 0"_s;
    // The word Orca says for the key as it is pressed.
    QTest::newRow("minus") << Spoken::character(u'-') << u"тире"_s;
    QTest::newRow("plus") << Spoken::character(u'+') << u"плюс"_s;
    QTest::newRow("dot") << Spoken::character(u'.') << u"точка"_s;
    QTest::newRow("backslash") << Spoken::character(u'\\') << u"обратная косая черта"_s;
    // Unlike character(), the key word leaves out "буква": Ж is just "Ж" here, while a sign keeps
    // the same word in both.
    QTest::newRow("a letter's key word") << Spoken::keyWord(u'Ж') << u"Ж"_s;
    QTest::newRow("a sign's key word") << Spoken::keyWord(u'.') << u"точка"_s;

    // The participle agrees with the noun spoken, not with the character: "буква" and "цифра" are
    // feminine, so both take "взята". Signs have no such noun and follow their own word's gender,
    // hence a row for each gender below.
    QTest::newRow("letter lifted") << Spoken::liftedCharacter(u'Ж') << u"буква Ж взята"_s;
    QTest::newRow("digit lifted") << Spoken::liftedCharacter(u'7') << u"цифра 7 взята"_s;
    QTest::newRow("minus lifted, neuter") << Spoken::liftedCharacter(u'-') << u"тире взято"_s;
    QTest::newRow("plus lifted, masculine") << Spoken::liftedCharacter(u'+') << u"плюс взят"_s;
    QTest::newRow("dot lifted, feminine") << Spoken::liftedCharacter(u'.') << u"точка взята"_s;
    // The place comes in the accusative, the case that slotPlace() and targetPlace() give, because
    // it follows "на".
    QTest::newRow("put down") << Spoken::droppedOn(u"Ж"_s, u"клавишу Э"_s) << u"Ж — на клавишу Э"_s;
    QTest::newRow("cleared") << Spoken::cleared << u"клавиша очищена"_s;
    QTest::newRow("already empty") << Spoken::alreadyEmpty << u"клавиша и так пуста"_s;
    QTest::newRow("cancelled") << Spoken::cancelled << u"отменено, ничего не изменилось"_s;
    QTest::newRow("refused") << Spoken::refused << u"сюда нельзя, ничего не изменилось"_s;
    QTest::newRow("carrying a piece") << Spoken::carrying(u"Ж"_s) << u"в руках: Ж"_s;
    // An empty string stands for a lifted empty key, which is spoken as an eraser, since dropping
    // it empties the key it lands on.
    QTest::newRow("carrying an empty key") << Spoken::carrying(QString()) << u"в руках: ластик"_s;
    QTest::newRow("message") << Spoken::message << u"итог проверки"_s;
    // Each window's hint names what its keys put down, how the board is checked, and F1.
    QTest::newRow("first window's hint")
        << Spoken::firstWindowHint
        << u"Page Down — к пустой клавише; набери на ней букву, цифру или знак; пробел — взять и "
           u"положить; «Проверка» — Tab после клавиш; F6 — в другое окно; F1 — повторить"_s;
    // The digits named in this hint have to agree with the palette rows further down: 1 for the
    // left little finger, 8 for the right one.
    QTest::newRow("second window's hint")
        << Spoken::secondWindowHint
        << u"Page Down — к клавише без фигуры; набери на ней цифру пальца, слева направо: "
           u"1 — мизинец левой руки, 8 — мизинец правой; Tab — к фигурам и их цифрам; пробел — "
           u"взять и положить; «Проверка» — Tab после букв; F6 — в другое окно; F1 — повторить"_s;
    // The message goes through letter for letter; the full stop and space that part it from the
    // next sentence are added to it.
    QTest::newRow("praise with «Далее» open")
        << Spoken::withNextOpen(u"Молодец! Приступай к следущему заданию"_s)
        << u"Молодец! Приступай к следущему заданию. Теперь можно нажать «Далее»: Tab и пробел"_s;

    QTest::newRow("first slot") << Spoken::slotName(keyOf(u'1')) << u"первая клавиша"_s;
    // The ordinal counts keys within one row, from 1: the first row runs from 1 to the backslash,
    // thirteen keys.
    QTest::newRow("last of the longest row")
        << Spoken::slotName(keyOf(u'\\')) << u"тринадцатая клавиша"_s;
    QTest::newRow("last slot") << Spoken::slotName(keyOf(u'.')) << u"десятая клавиша"_s;
    // Rows are numbered from 1, not from 0.
    QTest::newRow("first row") << Spoken::rowName(1) << u"первый ряд"_s;
    QTest::newRow("last row") << Spoken::rowName(4) << u"четвёртый ряд"_s;
    QTest::newRow("letters of a row") << Spoken::lettersOfRow(3) << u"буквы третьего ряда"_s;
    QTest::newRow("empty slot holds") << Spoken::slotContents(QString()) << u"пусто"_s;
    QTest::newRow("slot holds a sign") << Spoken::slotContents(u"+"_s) << u"плюс"_s;
    // A slot's place is in the accusative and names its row as well, which slotName() leaves out.
    QTest::newRow("first slot, as a drop goes to it")
        << Spoken::slotPlace(keyOf(u'1')) << u"первую клавишу первого ряда"_s;
    QTest::newRow("last of the longest row, as a drop goes to it")
        << Spoken::slotPlace(keyOf(u'\\')) << u"тринадцатую клавишу первого ряда"_s;
    QTest::newRow("last slot, as a drop goes to it")
        << Spoken::slotPlace(keyOf(u'.')) << u"десятую клавишу четвёртого ряда"_s;
    // An empty slot gives empty text here, where slotContents() says "пусто". QCOMPARE takes a
    // null and an empty QString as equal, so either would pass.
    QTest::newRow("empty slot carries nothing") << Spoken::slotCarries(QString()) << QString();
    QTest::newRow("slot carries its letter") << Spoken::slotCarries(u"Ж"_s) << u"Ж"_s;
    QTest::newRow("slot carries its sign") << Spoken::slotCarries(u"-"_s) << u"тире"_s;
    QTest::newRow("empty slot lifted") << Spoken::slotLifted(QString())
                                       << u"взята пустая клавиша — это ластик: положи её на "
                                          u"клавишу, и та станет пустой"_s;
    QTest::newRow("slot with a letter lifted") << Spoken::slotLifted(u"Ю"_s) << u"буква Ю взята"_s;

    // The digits number the fingers from left to right over the keyboard.
    const auto fingerRow = [](const char *name, Hand hand, Finger finger, const QString &spoken,
                               const QString &piece, const QString &palette) {
        // One call adds three rows, the same finger in three phrasings; addRow() formats its name,
        // so the three tags differ and a failure tells which phrasing broke.
        QTest::addRow("%s", name) << Spoken::finger(hand, finger) << spoken;
        QTest::addRow("%s as a piece", name) << Spoken::fingersShape(hand, finger) << piece;
        QTest::addRow("%s in the palette", name) << Spoken::paletteShape(hand, finger) << palette;
    };
    // The left hand counts down from the index finger, 4, to the little finger, 1; the right hand
    // counts up from 5 to 8.
    fingerRow("left index", Hand::Left, Finger::Index, u"указательный палец левой руки"_s,
        u"фигура указательного пальца левой руки"_s, u"4 — указательный палец левой руки"_s);
    fingerRow("left middle", Hand::Left, Finger::Middle, u"средний палец левой руки"_s,
        u"фигура среднего пальца левой руки"_s, u"3 — средний палец левой руки"_s);
    fingerRow("left ring", Hand::Left, Finger::Ring, u"безымянный палец левой руки"_s,
        u"фигура безымянного пальца левой руки"_s, u"2 — безымянный палец левой руки"_s);
    fingerRow("left little", Hand::Left, Finger::Little, u"мизинец левой руки"_s,
        u"фигура мизинца левой руки"_s, u"1 — мизинец левой руки"_s);
    fingerRow("right index", Hand::Right, Finger::Index, u"указательный палец правой руки"_s,
        u"фигура указательного пальца правой руки"_s, u"5 — указательный палец правой руки"_s);
    fingerRow("right middle", Hand::Right, Finger::Middle, u"средний палец правой руки"_s,
        u"фигура среднего пальца правой руки"_s, u"6 — средний палец правой руки"_s);
    fingerRow("right ring", Hand::Right, Finger::Ring, u"безымянный палец правой руки"_s,
        u"фигура безымянного пальца правой руки"_s, u"7 — безымянный палец правой руки"_s);
    fingerRow("right little", Hand::Right, Finger::Little, u"мизинец правой руки"_s,
        u"фигура мизинца правой руки"_s, u"8 — мизинец правой руки"_s);

    QTest::newRow("rhombus") << Spoken::shape(Shapes::Shape::Rhombus) << u"ромб"_s;
    QTest::newRow("circle") << Spoken::shape(Shapes::Shape::Circle) << u"круг"_s;
    QTest::newRow("square") << Spoken::shape(Shapes::Shape::Square) << u"квадрат"_s;
    QTest::newRow("triangle") << Spoken::shape(Shapes::Shape::Triangle) << u"треугольник"_s;
    // A target is named by its character, which a slot's name must never reveal.
    QTest::newRow("target") << Spoken::targetName(keyOf(u'Ж')) << u"клавиша Ж"_s;
    QTest::newRow("target of a sign") << Spoken::targetName(keyOf(u'-')) << u"клавиша тире"_s;
    QTest::newRow("target's place") << Spoken::targetPlace(keyOf(u'Ж')) << u"клавишу Ж"_s;
    QTest::newRow("a digit's target, as a drop goes to it")
        << Spoken::targetPlace(keyOf(u'7')) << u"клавишу 7"_s;
    // "на клавишу точка" is no Russian: a sign's key is the key with the sign.
    QTest::newRow("dot's target, as a drop goes to it")
        << Spoken::targetPlace(keyOf(u'.')) << u"клавишу с точкой"_s;
    // "Тире" does not decline, so it looks the same after "с"; "плюс" becomes "плюсом", and for
    // the backslash both adjectives and the noun change.
    QTest::newRow("minus's target, as a drop goes to it")
        << Spoken::targetPlace(keyOf(u'-')) << u"клавишу с тире"_s;
    QTest::newRow("plus's target, as a drop goes to it")
        << Spoken::targetPlace(keyOf(u'+')) << u"клавишу с плюсом"_s;
    QTest::newRow("backslash's target, as a drop goes to it")
        << Spoken::targetPlace(keyOf(u'\\')) << u"клавишу с обратной косой чертой"_s;
    QTest::newRow("no shape") << Spoken::noShape << u"нет фигуры"_s;
    QTest::newRow("hands") << Spoken::hands << u"рисунок рук"_s;
    QTest::newRow("hands described")
        << Spoken::handsDescription << u"на каждом пальце нарисована его фигура"_s;
}

void TestSpoken::said()
{
    QFETCH(QString, said);
    QFETCH(QString, expected);
    // A mismatch ends this row only and is reported under its tag; the other rows still run.
    QCOMPARE(said, expected);
}

// A slot's name, with the name of its row's list, tells its place apart from every other and never
// gives its key's character away.
void TestSpoken::slotsNamedApartAndWithoutTheirAnswer()
{
    // Sets drop duplicates, so two keys that sound alike leave a set smaller than the keyboard.
    QSet<QString> names;
    QSet<QString> places;
    for (const Keyboard::Key &key : Keyboard::keys) {
        const QString name = Spoken::slotName(key);
        QVERIFY2(!name.contains(Spoken::character(key.character)), qPrintable(name));
        // The row is already spoken as the name of the list, so a slot's name must not repeat it.
        QVERIFY2(!name.contains(Spoken::rowName(key.row)), qPrintable(name));
        // Ordinals start again in each row, so "первая клавиша" alone is not unique; "первый ряд,
        // первая клавиша" is.
        names.insert(Spoken::rowName(key.row) + u", "_s + name);
        const QString place = Spoken::slotPlace(key);
        // The bare key word is the stricter test: a place with "Ж" in it fails even without
        // "буква". The search minds case, so the small "в" in "первую" does not count as the
        // letter В.
        QVERIFY2(!place.contains(Spoken::keyWord(key.character)), qPrintable(place));
        places.insert(place);
    }
    QCOMPARE(names.size(), Keyboard::keyCount);
    QCOMPARE(places.size(), Keyboard::keyCount);
}

// Runs on a QCoreApplication, without a display, so the phrases tested here must not come to need
// widgets or fonts.
QTEST_GUILESS_MAIN(TestSpoken)
#include "tst_spoken.moc"
