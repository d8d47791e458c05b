// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drag/carriedpiece.h"

#include "core/drawings.h"
#include "drag/focusframe.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Pixels of pale ground round the piece's own looks, so that a letter or a shape, which are drawn
// on nothing, stand out over whatever they are carried across.
constexpr int plate = 3;

// Where the frame round target goes in window, as the keyboard's focus frame stands round an
// element; empty where target is not in window.
QRect markAround(QWidget *window, QWidget *target)
{
    if (!window || !target || target->window() != window)
        return {};
    constexpr int m = FocusFrame::margin;
    return QRect(target->mapTo(window, QPoint()), target->size()).marginsAdded({m, m, m, m});
}

} // namespace

// The part of a window a drawing of the piece covers, and no more: the window under it is drawn
// again only where the drawing was and where it goes.
class CarriedPiece::Sheet : public QWidget
{
public:
    Sheet(const CarriedPiece &piece, QWidget *window)
        : QWidget(window)
        , m_piece(piece)
    {
        setObjectName(QStringLiteral("carriedPiece"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        Drawings::fitToRatio(painter);
        const QPoint origin = pos();
        if (const QRect mark = m_piece.markRect().translated(-origin);
            mark.intersects(event->rect())) {
            QPen pen(FocusFrame::colour, FocusFrame::width);
            pen.setJoinStyle(Qt::MiterJoin);
            painter.setPen(pen);
            const qreal inset = FocusFrame::width / 2.0;
            painter.drawRect(QRectF(mark).adjusted(inset, inset, -inset, -inset));
        }
        if (const QRect piece = m_piece.pieceRect().translated(-origin);
            piece.intersects(event->rect()))
            painter.drawPixmap(piece.topLeft(), m_piece.look());
    }

private:
    const CarriedPiece &m_piece;
};

CarriedPiece::CarriedPiece(QObject *parent)
    : QObject(parent)
{ }

CarriedPiece::~CarriedPiece()
{
    // The sheets belong to their windows, which may outlive the piece they draw.
    for (const QPointer<QObject> &sheet : m_sheets)
        delete sheet.data();
}

void CarriedPiece::carry(QWidget *source, Hold hold)
{
    putDown();
    m_lift = hold == Hold::Finger ? fingerLift : pointerLift;
    // Drawn once for the whole drag, already as transparent as it is shown: a move then only
    // copies it.
    const QPixmap own = source->grab();
    const qreal ratio = own.devicePixelRatio();
    const QSize size = source->size().grownBy({plate, plate, plate, plate});
    QPixmap look((QSizeF(size) * ratio).toSize());
    look.setDevicePixelRatio(ratio);
    look.fill(Qt::transparent);
    QPainter painter(&look);
    Drawings::fitToRatio(painter);
    painter.setOpacity(opacity);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(FocusFrame::colour, 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), plate, plate);
    painter.drawPixmap(plate, plate, own);
    painter.end();
    m_look = look;
}

QRect CarriedPiece::placeAround(QPoint pos) const
{
    const QSize size = m_look.deviceIndependentSize().toSize();
    return {QPoint(pos.x() - size.width() / 2, pos.y() - m_lift - size.height()), size};
}

void CarriedPiece::follow(QWidget *window, QPoint pos, QWidget *target)
{
    if (!isCarrying())
        return;
    show(window, window ? placeAround(pos) : QRect(), markAround(window, target));
}

void CarriedPiece::markOnly(QWidget *window, QWidget *target)
{
    if (!isCarrying())
        return;
    show(window, {}, markAround(window, target));
}

void CarriedPiece::putDown()
{
    show(nullptr, {}, {});
    m_look = QPixmap();
}

bool CarriedPiece::isSheet(const QObject *widget) const
{
    return std::any_of(m_sheets.cbegin(), m_sheets.cend(),
        [widget](const QPointer<QObject> &sheet) { return sheet.data() == widget; });
}

CarriedPiece::Sheet *CarriedPiece::sheetFor(QWidget *window)
{
    std::erase_if(m_sheets, [](const QPointer<QObject> &sheet) { return sheet.isNull(); });
    const auto found = std::find_if(m_sheets.cbegin(), m_sheets.cend(),
        [window](const QPointer<QObject> &sheet) { return sheet->parent() == window; });
    if (found != m_sheets.cend())
        return static_cast<Sheet *>(found->data());
    auto *sheet = new Sheet(*this, window);
    m_sheets.emplace_back(sheet);
    return sheet;
}

void CarriedPiece::show(QWidget *window, QRect piece, QRect mark)
{
    if (window == m_window && piece == m_pieceRect && mark == m_markRect)
        return;
    if (m_window && m_window != window)
        sheetFor(m_window)->hide();
    m_window = window;
    m_pieceRect = piece;
    m_markRect = mark;
    if (!window)
        return;
    Sheet *sheet = sheetFor(window);
    const QRect area = (piece | mark) & window->rect();
    if (area.isEmpty()) {
        sheet->hide();
        return;
    }
    if (sheet->geometry() != area)
        sheet->setGeometry(area);
    else
        sheet->update();
    if (sheet->isHidden()) {
        sheet->raise();
        sheet->show();
    }
}
