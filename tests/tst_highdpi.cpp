// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/keyboardgrid.h"
#include "core/shapes.h"
#include "elements.h"
#include "letters/unit1.h"
#include "shell/program.h"
#include "widgets/picturebox.h"
#include "zones/unit2.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string_view>

using namespace Qt::StringLiterals;

using Shapes::Kind;

namespace {

QScreen *screenAt(qreal ratio)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    const auto found = std::find_if(screens.begin(), screens.end(), [ratio](const QScreen *screen) {
        return qFuzzyCompare(screen->devicePixelRatio(), ratio);
    });
    return found == screens.end() ? nullptr : *found;
}

// How sharp the edges of a screenshot are, whatever its ratio: the mean step in brightness between
// neighbouring device pixels, each step weighted by its own size. An edge of a given contrast drawn
// across w pixels takes w steps of contrast/w, so an edge scores contrast/w, the same for a picture
// drawn afresh at any ratio; a picture scaled up by k spreads its edges over k times as many
// pixels and scores about k times lower. Smooth washes take many tiny steps and weigh next to
// nothing.
qreal sharpness(const QImage &shot)
{
    qreal steps = 0;
    qreal squares = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const int here = qGray(shot.pixel(x, y));
            for (const QPoint next : {QPoint(x + 1, y), QPoint(x, y + 1)}) {
                if (!shot.valid(next))
                    continue;
                const int step = std::abs(qGray(shot.pixel(next)) - here);
                steps += step;
                squares += step * step;
            }
        }
    return steps > 0 ? squares / steps : 0;
}

} // namespace

// On a screen of 150 % or 200 % the windows keep their layout in logical pixels and draw every
// picture from as many pixels as the screen shows, also after they have been moved there from a
// screen of another ratio.
class TestHighDpi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_program.reset(); }

    void picturesHaveTheScreensPixels();
    void edgesAsSharpAsAtFullSize_data();
    void edgesAsSharpAsAtFullSize();

private:
    QList<FormWindow *> windows() const { return {m_program->form1(), m_program->form2()}; }
    PictureBox *palette(Kind kind) const { return ::palette(m_program->form2(), kind); }
    PictureBox *target(char16_t character) const { return ::target(m_program->form2(), character); }
    void mark(char16_t character, Kind kind)
    {
        m_program->form2()->Image10DragDrop(keyOf(character), palette(kind));
    }
    void copy(char16_t from, char16_t to)
    {
        m_program->form2()->Image10DragDrop(keyOf(to), target(from));
    }
    // Both windows, at their places on the given screen.
    void moveTo(QScreen *screen);

    std::unique_ptr<Program> m_program;
};

void TestHighDpi::init()
{
    m_program = std::make_unique<Program>();
    m_program->form2()->bringToFront();
    for (FormWindow *window : windows())
        QVERIFY(QTest::qWaitForWindowExposed(window));
}

void TestHighDpi::moveTo(QScreen *screen)
{
    m_program->form1()->move(screen->geometry().topLeft() + QPoint(70, 151));
    m_program->form2()->move(screen->geometry().topLeft() + QPoint(88, 105));
    QCoreApplication::processEvents();
    for (FormWindow *window : windows()) {
        QCOMPARE(window->screen(), screen);
        QCOMPARE(window->devicePixelRatioF(), screen->devicePixelRatio());
    }
}

void TestHighDpi::picturesHaveTheScreensPixels()
{
    // Keys marked before the windows move, which must follow them, and keys marked on each screen
    // the windows come to, by a shape from the palette and by a copy from another key.
    mark(u'Ф', Kind::CircleLeft);
    copy(u'Ф', u'Я');
    QList<char16_t> marked = {u'Ф', u'Я'};
    const std::u16string_view later = u"ЫВАПРОЛДЖЭ";
    std::size_t next = 0;
    for (QScreen *screen : QGuiApplication::screens()) {
        moveTo(screen);
        if (QTest::currentTestFailed())
            return;
        if (next + 1 < later.size()) {
            mark(later[next], Shapes::Kind(next % Shapes::kindCount));
            copy(later[next], later[next + 1]);
            marked << later[next] << later[next + 1];
            next += 2;
        }
        for (const char16_t character : std::as_const(marked))
            QVERIFY(!target(character)->picture().isNull());

        const qreal ratio = screen->devicePixelRatio();
        for (FormWindow *window : windows()) {
            for (const PictureBox *box : window->findChildren<PictureBox *>()) {
                const QImage &picture = box->picture();
                if (picture.isNull())
                    continue;
                const QString where = u"%1 %2 at %3×: %4×%5 pixels"_s.arg(window->objectName(),
                    box->objectName(), QString::number(ratio), QString::number(picture.width()),
                    QString::number(picture.height()));
                QVERIFY2(qFuzzyCompare(picture.devicePixelRatio(), ratio), qPrintable(where));
                // Scaled to the box, a picture has at least as many pixels as the box covers;
                // drawn unscaled, it has one pixel for every pixel of the screen, as its ratio
                // says.
                if (box->stretch())
                    QVERIFY2(picture.width() >= box->width() * ratio
                            && picture.height() >= box->height() * ratio,
                        qPrintable(where));
            }
        }
    }
}

void TestHighDpi::edgesAsSharpAsAtFullSize_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QRectF>("part"); // in the element's logical pixels
    QTest::addColumn<qreal>("ratio");
    for (const qreal ratio : {1.5, 2.0}) {
        const QString at = u" at %1 %"_s.arg(ratio * 100);
        QTest::addRow("%s", qPrintable(u"first window's background"_s + at))
            << 1 << u"Image1"_s << QRectF(0, 160, 64, 300) << ratio;
        QTest::addRow("%s", qPrintable(u"second window's background"_s + at))
            << 2 << u"Image1"_s << QRectF(0, 160, 64, 300) << ratio;
        QTest::addRow("%s", qPrintable(u"shapes in the palette"_s + at))
            << 2 << paletteName(Kind::RhombusLeft) << QRectF(0, 0, 617, 57) << ratio;
        QTest::addRow("%s", qPrintable(u"shape on a key, above its letter"_s + at))
            << 2 << QString(Keyboard::name(keyOf(u'Ф').target)) << QRectF(0, 0, 49, 16) << ratio;
        QTest::addRow("%s", qPrintable(u"hands"_s + at))
            << 2 << u"Image11"_s << QRectF(0, 0, 337, 137) << ratio;
    }
}

void TestHighDpi::edgesAsSharpAsAtFullSize()
{
    QFETCH(int, window);
    QFETCH(QString, element);
    QFETCH(QRectF, part);
    QFETCH(qreal, ratio);

    QScreen *plain = screenAt(1.0);
    QScreen *dense = screenAt(ratio);
    QVERIFY(plain && dense);
    mark(u'Ф', Kind::SquareLeft);
    FormWindow *form = windows().at(window - 1);
    const auto *shown = form->findChild<QWidget *>(element);
    QVERIFY(shown);
    // The part as the window shows it, letters and key caps over and under it included.
    const QRect area
        = QRect(shown->mapTo(form->client(), part.topLeft().toPoint()), part.size().toSize());

    moveTo(plain);
    const QImage full = form->client()->grab(area).toImage();
    moveTo(dense);
    const QImage scaled = form->client()->grab(area).toImage();
    QCOMPARE(full.devicePixelRatio(), 1.0);
    QCOMPARE(scaled.devicePixelRatio(), ratio);

    const qreal atFull = sharpness(full);
    const qreal atRatio = sharpness(scaled);
    QVERIFY(atFull > 0);
    // A picture scaled up by 1.5 from too few pixels scores at most 0.81 of its score at 100 %,
    // by 2 at most 0.69; drawn for the ratio, every part here scores above 0.9.
    QVERIFY2(
        atRatio >= 0.88 * atFull, qPrintable(u"%1 at 100 %, %2 here"_s.arg(atFull).arg(atRatio)));

    // A picture drawn unscaled is on the screen pixel for pixel as it was drawn for the ratio.
    const auto *box = qobject_cast<const PictureBox *>(shown);
    if (box && !box->stretch()) {
        const QRect pixels = QRectF(part.topLeft() * ratio, part.size() * ratio).toAlignedRect();
        QCOMPARE(scaled.convertToFormat(QImage::Format_RGB32),
            box->picture().copy(pixels).convertToFormat(QImage::Format_RGB32));
    }
}

QTEST_MAIN(TestHighDpi)
#include "tst_highdpi.moc"
