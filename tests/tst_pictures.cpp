// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pictures/artwork.h"
#include "pictures/pictures.h"
#include "pictures/shipped.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <limits>

using Shapes::Kind;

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
