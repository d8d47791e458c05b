// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drag/focusframe.h"

#include "core/drawings.h"

#include <QPainter>

// Overlays an element with a sibling widget that takes neither mouse nor focus, hidden until
// frame() places it.
FocusFrame::FocusFrame(Kind kind)
    : m_kind(kind)
{
    setObjectName(kind == Kind::Focus ? QStringLiteral("focusFrame") : QStringLiteral("liftFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void FocusFrame::frame(QWidget *element)
{
    if (!element || !element->parentWidget()) {
        hide();
        return;
    }
    if (parentWidget() != element->parentWidget())
        setParent(element->parentWidget());
    // Both geometries are in the shared parent's coordinates. The element's is copied once, so
    // moving it later needs another call.
    setGeometry(element->geometry().marginsAdded({margin, margin, margin, margin}));
    raise();
    show();
}

void FocusFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    Drawings::fitToRatio(painter);
    QPen pen(colour, width, m_kind == Kind::Focus ? Qt::SolidLine : Qt::DashLine);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    // A pen straddles its path, so insetting by half the width, 1.5 of 3, keeps the outer half
    // from being clipped.
    const qreal inset = width / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}
