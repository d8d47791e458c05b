// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pictures/artwork.h"
#include "pictures/pictures.h"
#include "pictures/shipped.h"

#include "core/fonts.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPainterPath>
#include <QTest>

#include <algorithm>
#include <limits>

using Shapes::Kind;
using namespace Qt::StringLiterals;

namespace {

// Colourfulness of a pixel: the wash is pale, the letters on it are not.
int saturation(QRgb pixel)
{
    return QColor(pixel).hsvSaturation();
}

int countColourful(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += saturation(image.pixel(x, y)) > 80 ? 1 : 0;
    return count;
}

QString describe(Kind kind)
{
    return Shapes::code(kind);
}

// A letter's contours as a font that builds it of strokes gives them: each stroke a contour of its
// own, turning the same way, laid over the others. The font means their union, by the winding
// rule; Qt hands a text's outline over with its own default rule, odd-even, as here.
QPainterPath strokes(std::initializer_list<QPolygonF> parts)
{
    QPainterPath path;
    for (const QPolygonF &part : parts) {
        path.addPolygon(part);
        path.closeSubpath();
    }
    return path;
}

QImage blank(QSize size)
{
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    return image;
}

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sizes_data();
    void sizes();
    void backgroundLeavesTheMiddleToTheWindows();
    void backgroundKeepsItsLettersWhole();
    void backgroundIsQuickToDraw();
    void backgroundLettersHaveOnlyTheirOuterRim_data();
    void backgroundLettersHaveOnlyTheirOuterRim();
    void handsShowTheShapesAsThePaletteDoes_data();
    void handsShowTheShapesAsThePaletteDoes();
    void handsOrderTheShapesByFinger();
    void icons_data();
    void icons();
    void shippedAsPainted_data();
    void shippedAsPainted();
    void shippedAtTheUsualRatios_data();
    void shippedAtTheUsualRatios();
    void shippedAtNoOtherRatioOrSize();
};

void TestPictures::sizes_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QImage>("again");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("onWhite");
    // The background is kept; the hands, which their box keeps see-through, are drawn afresh.
    QTest::addColumn<bool>("kept");

    for (const qreal ratio : {1.0, 2.0}) {
        QTest::addRow("background at %g×", ratio)
            << Pictures::background(ratio) << Pictures::background(ratio) << QSize(898, 535)
            << ratio << false << true;
        QTest::addRow("hands at %g×", ratio) << Pictures::hands(ratio) << Pictures::hands(ratio)
                                             << QSize(337, 153) << ratio << true << false;
    }
}

void TestPictures::sizes()
{
    QFETCH(QImage, picture);
    QFETCH(QImage, again);
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);
    QFETCH(bool, onWhite);
    QFETCH(bool, kept);

    QCOMPARE(picture.deviceIndependentSize(), QSizeF(size));
    QCOMPARE(picture.devicePixelRatio(), ratio);
    QCOMPARE(picture.size(), size * ratio);
    QVERIFY(!picture.hasAlphaChannel());
    // A see-through picture loses its bottom-left pixel's colour, which must be the ground's.
    if (onWhite)
        QCOMPARE(picture.pixel(0, picture.height() - 1), qRgb(0xFF, 0xFF, 0xFF));
    QCOMPARE(again.cacheKey() == picture.cacheKey(), kept);
    QCOMPARE(again, picture);
}

void TestPictures::backgroundLeavesTheMiddleToTheWindows()
{
    const QImage background = Pictures::background();

    // The keyboards of both windows, the palettes above them and the buttons below lie here.
    const QRect middle(72, 100, 722, 290);
    QCOMPARE(countColourful(background, middle), 0);

    const QColor centre = background.pixelColor(449, 260);
    QVERIFY2(centre.value() == 255 && centre.hsvSaturation() < 8, qPrintable(centre.name()));
    for (const QPoint edge : {QPoint(449, 0), QPoint(449, 534)}) {
        const QColor wash = background.pixelColor(edge);
        QVERIFY2(wash.blue() > wash.red() && wash.lightness() < centre.lightness(),
            qPrintable(wash.name()));
    }

    struct Edge
    {
        const char *name;
        QRect strip;
    };
    const Edge edges[] = {
        {"top", QRect(0, 0, 898, 56)},
        {"bottom", QRect(0, 470, 898, 65)},
        {"left", QRect(0, 0, 72, 535)},
        {"right", QRect(798, 0, 100, 535)},
    };
    for (const Edge &edge : edges)
        QVERIFY2(countColourful(background, edge.strip) > 200, edge.name);
}

void TestPictures::backgroundKeepsItsLettersWhole()
{
    // Both windows cut the picture at their client areas, the first at 890×516, the second at
    // 891×529: no letter may lose a piece there, nor at the picture's own edges.
    const QImage background = Pictures::background();
    const QRect shown(0, 0, 890, 516);
    QCOMPARE(
        countColourful(background, QRect(shown.right() - 1, 0, 898 - shown.right() + 1, 535)), 0);
    QCOMPARE(
        countColourful(background, QRect(0, shown.bottom() - 1, 898, 535 - shown.bottom() + 1)), 0);
    QCOMPARE(countColourful(background, QRect(0, 0, 2, 535)), 0);
    QCOMPARE(countColourful(background, QRect(0, 0, 898, 2)), 0);
}

void TestPictures::backgroundIsQuickToDraw()
{
    // The first window shows the background as it opens, so drawing it is part of the start-up.
    // The bound is far above what it takes, so that only a drawing grown heavy trips it.
    QImage image(Artwork::backgroundSize, QImage::Format_RGB32);
    qint64 fastest = std::numeric_limits<qint64>::max();
    for (int run = 0; run < 6; ++run) {
        QElapsedTimer timer;
        timer.start();
        QPainter painter(&image);
        Artwork::paintBackground(painter);
        painter.end();
        if (run > 0) // the first run loads the font
            fastest = std::min(fastest, timer.nsecsElapsed());
    }
    QVERIFY2(fastest < 25'000'000, qPrintable(QStringLiteral("%1 ms").arg(fastest / 1e6)));
}

void TestPictures::backgroundLettersHaveOnlyTheirOuterRim_data()
{
    QTest::addColumn<QPainterPath>("contours");
    // Б as a stem and a bowl laid over it, Ж as a stem crossed by two diagonals: what a variable
    // font such as Cantarell 0.311 gives, where a rim along every contour crosses the letter.
    QTest::addRow("stem and bowl overlapping")
        << strokes({QPolygonF({{0, 0}, {60, 0}, {60, 14}, {0, 14}}),
               QPolygonF({{0, 0}, {14, 0}, {14, 100}, {0, 100}}),
               QPolygonF({{6, 44}, {50, 44}, {66, 58}, {66, 86}, {50, 100}, {6, 100}})});
    QTest::addRow("three strokes crossing")
        << strokes({QPolygonF({{43, 0}, {57, 0}, {57, 100}, {43, 100}}),
               QPolygonF({{0, 0}, {14, 0}, {100, 100}, {86, 100}}),
               QPolygonF({{86, 0}, {100, 0}, {14, 100}, {0, 100}})});
    // Every letter and digit of the background, in its face, whatever Cantarell is installed.
    QFont face = Fonts::rounded(64, QFont::Bold);
    face.setHintingPreference(QFont::PreferNoHinting);
    for (const QChar character : u"АДБЖЯФШЩ1235789"_s) {
        QPainterPath contours;
        contours.addText(0, 0, face, QString(character));
        QTest::addRow("%s", qPrintable(QString(character))) << contours;
    }
}

void TestPictures::backgroundLettersHaveOnlyTheirOuterRim()
{
    // The letters of the background are glass with a rim: the rim runs around the area the letter
    // covers, and nowhere through it. Drawn 200 pixels high without antialiasing: every pixel of
    // the rim lies within 2 pixels of one outside the letter.
    QFETCH(QPainterPath, contours);
    const QPainterPath outline = Artwork::letterOutline(contours);
    const QRectF box = contours.boundingRect();
    const qreal scale = 200 / std::max(box.width(), box.height());
    const QTransform place = QTransform::fromTranslate(-box.left(), -box.top())
        * QTransform::fromScale(scale, scale) * QTransform::fromTranslate(10, 10);
    const QSize size = (box.size() * scale).toSize() + QSize(21, 21);

    // A font's contours cover what they wind around, overlaps included, whatever rule the path
    // was handed over with.
    QPainterPath font = contours;
    font.setFillRule(Qt::WindingFill);
    QImage covered = blank(size);
    QImage coveredByOutline = blank(size);
    QImage rim = blank(size);
    {
        QPainter painter(&covered);
        painter.fillPath(place.map(font), Qt::black);
    }
    {
        QPainter painter(&coveredByOutline);
        painter.fillPath(place.map(outline), Qt::black);
    }
    {
        QPainter painter(&rim);
        QPen pen(Qt::black, 1.0);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawPath(place.map(outline));
    }
    const auto inside = [&covered](int x, int y) {
        return covered.rect().contains(x, y) && qGray(covered.pixel(x, y)) == 0;
    };

    int area = 0;
    int changed = 0;
    int rimPixels = 0;
    int across = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            area += inside(x, y) ? 1 : 0;
            changed += covered.pixel(x, y) != coveredByOutline.pixel(x, y) ? 1 : 0;
            if (qGray(rim.pixel(x, y)) != 0)
                continue;
            ++rimPixels;
            bool edge = false;
            for (int dy = -2; dy <= 2 && !edge; ++dy)
                for (int dx = -2; dx <= 2 && !edge; ++dx)
                    edge = !inside(x + dx, y + dy);
            across += edge ? 0 : 1;
        }
    QVERIFY(area > 2000);
    QVERIFY(rimPixels > 200);
    // The outline covers what the contours cover, overlaps and all: its curves, drawn as lines,
    // differ only along the edge, by far fewer pixels than the edge has.
    QVERIFY2(changed * 8 < rimPixels, qPrintable(u"%1 pixels"_s.arg(changed)));
    QVERIFY2(
        across == 0, qPrintable(u"%1 of %2 pixels of the rim inside"_s.arg(across).arg(rimPixels)));
}

void TestPictures::handsShowTheShapesAsThePaletteDoes_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<qreal>("ratio");
    for (const Shapes::ShapeKind &shape : Shapes::kinds)
        for (const qreal ratio : {1.0, 2.0})
            QTest::addRow("%s at %g×", qPrintable(describe(shape.kind)), ratio)
                << shape.kind << ratio;
}

void TestPictures::handsShowTheShapesAsThePaletteDoes()
{
    QFETCH(Kind, kind);
    QFETCH(qreal, ratio);
    const QImage hands = Pictures::hands(ratio);
    const QRectF box = Artwork::handsShapeBox(kind);

    QVERIFY(QRectF(QPointF(0, 0), Artwork::handsSize).contains(box));
    // Squeezed to its shown height, the picture shows the shape in its own proportions.
    const qreal squeeze = qreal(Artwork::handsShownSize.height()) / Artwork::handsSize.height();
    QCOMPARE(box.width(), box.height() * squeeze);

    // The shape alone on white, drawn by the palette's own code, must be what the picture shows
    // in the shape's box: nothing of the hands reaches into it.
    QImage alone(hands.size(), hands.format());
    alone.setDevicePixelRatio(ratio);
    alone.fill(Qt::white);
    {
        QPainter painter(&alone);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(box.topLeft());
        painter.scale(box.width() / Shapes::bitmapSize, box.height() / Shapes::bitmapSize);
        Shapes::paint(painter, kind);
    }
    const QRect pixels = QTransform::fromScale(ratio, ratio).mapRect(box).toAlignedRect();
    QCOMPARE(hands.copy(pixels), alone.copy(pixels));

    const QPoint middle = QTransform::fromScale(ratio, ratio).map(box.center()).toPoint();
    QCOMPARE(hands.pixelColor(middle), Shapes::kind(kind).fill);
}

void TestPictures::handsOrderTheShapesByFinger()
{
    // Left to right: the left hand from the little finger to the index finger, then the right
    // hand from the index finger to the little finger.
    const QList<Kind> expected
        = {Kind::CircleLeft, Kind::SquareLeft, Kind::RhombusLeft, Kind::TriangleLeft,
            Kind::TriangleRight, Kind::RhombusRight, Kind::SquareRight, Kind::CircleRight};

    QList<Kind> shown;
    for (const Shapes::ShapeKind &shape : Shapes::kinds)
        shown.append(shape.kind);
    std::sort(shown.begin(), shown.end(), [](Kind a, Kind b) {
        return Artwork::handsShapeBox(a).center().x() < Artwork::handsShapeBox(b).center().x();
    });
    QCOMPARE(shown, expected);

    for (qsizetype i = 1; i < shown.size(); ++i) {
        const QRectF left = Artwork::handsShapeBox(shown[i - 1]);
        const QRectF right = Artwork::handsShapeBox(shown[i]);
        QVERIFY2(!left.intersects(right), qPrintable(describe(shown[i])));
    }
}

void TestPictures::icons_data()
{
    QTest::addColumn<QIcon>("icon");
    QTest::addColumn<QSize>("size");
    QTest::addRow("window icon") << Pictures::windowIcon() << QSize(64, 64);
    QTest::addRow("application icon") << Pictures::applicationIcon() << QSize(32, 32);
}

void TestPictures::icons()
{
    QFETCH(QIcon, icon);
    QFETCH(QSize, size);

    QVERIFY(icon.availableSizes().contains(size));
    for (const qreal ratio : {1.0, 2.0}) {
        const QImage image = icon.pixmap(size, ratio).toImage();
        QCOMPARE(image.size(), size * ratio);
        QCOMPARE(image.devicePixelRatio(), ratio);
        QVERIFY(image.hasAlphaChannel());
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);

        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                opaque += qAlpha(image.pixel(x, y)) == 255 ? 1 : 0;
        const qreal covered = qreal(opaque) / (image.width() * image.height());
        QVERIFY2(covered > 0.35 && covered < 0.9, qPrintable(QString::number(covered)));
    }
}

void TestPictures::shippedAsPainted_data()
{
    QTest::addColumn<QImage>("shown");
    QTest::addColumn<QImage>("painted");
    // The shipped ratios, one beside them that is painted when asked, and twice over, so that the
    // cached picture is the same as the first.
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0, 1.75}) {
        QTest::addRow("background at %g×", ratio)
            << Pictures::background(ratio) << Artwork::renderBackground(ratio);
        QTest::addRow("background at %g×, again", ratio)
            << Pictures::background(ratio) << Artwork::renderBackground(ratio);
        for (const QSize size : Artwork::iconSizes(Artwork::windowIconSize))
            QTest::addRow("window icon of %d at %g×", size.width(), ratio)
                << Pictures::windowIcon().pixmap(size, ratio).toImage()
                << Artwork::renderIcon(
                       Artwork::paintWindowIcon, Artwork::windowIconSize, size * ratio, ratio);
    }
}

void TestPictures::shippedAsPainted()
{
    // What the program ships drawn at build time is what its painting draws, pixel for pixel.
    QFETCH(QImage, shown);
    QFETCH(QImage, painted);
    QCOMPARE(shown.devicePixelRatio(), painted.devicePixelRatio());
    QCOMPARE(shown.size(), painted.size());
    QCOMPARE(shown.convertToFormat(painted.format()), painted);
}

void TestPictures::shippedAtTheUsualRatios_data()
{
    QTest::addColumn<Shipped::Kind>("kind");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QImage>("painted");
    for (const qreal ratio : Artwork::shippedRatios) {
        QTest::addRow("background at %g×", ratio)
            << Shipped::Kind::Background << ratio << Artwork::renderBackground(ratio);
        for (const QSize size : Artwork::iconSizes(Artwork::windowIconSize))
            QTest::addRow("window icon of %d at %g×", size.width(), ratio)
                << Shipped::Kind::WindowIcon << ratio
                << Artwork::renderIcon(
                       Artwork::paintWindowIcon, Artwork::windowIconSize, size * ratio, ratio);
    }
}

void TestPictures::shippedAtTheUsualRatios()
{
    // The program carries these pictures, unpacked as they were drawn when it was built, pixel
    // for pixel what its painting draws now.
    QFETCH(Shipped::Kind, kind);
    QFETCH(qreal, ratio);
    QFETCH(QImage, painted);
    const QImage shipped = Shipped::unpack(kind, ratio, painted.size());
    QVERIFY(!shipped.isNull());
    QCOMPARE(shipped.format(), painted.format());
    QCOMPARE(shipped.devicePixelRatio(), ratio);
    QCOMPARE(shipped, painted);
}

void TestPictures::shippedAtNoOtherRatioOrSize()
{
    // Any other ratio, or another size at a shipped one, is painted when asked for.
    const QSize background = Artwork::backgroundSize;
    QVERIFY(Shipped::unpack(Shipped::Kind::Background, 1.75, background * 1.75).isNull());
    QVERIFY(Shipped::unpack(Shipped::Kind::Background, 1.0, background * 2).isNull());
    QVERIFY(Shipped::unpack(Shipped::Kind::Background, 1.2501, background * 1.25).isNull());
    QVERIFY(Shipped::unpack(Shipped::Kind::WindowIcon, 1.0, QSize(24, 24)).isNull());
    QVERIFY(Shipped::unpack(Shipped::Kind::WindowIcon, 1.0, QSize()).isNull());
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
