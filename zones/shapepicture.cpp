// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "zones/shapepicture.h"

#include "pictures/pictures.h"

void ShapePicture::setShape(std::optional<Shapes::Kind> shape)
{
    m_shape = shape;
    if (!shape) {
        setSource({});
        return;
    }
    // The kind is captured by value because the source runs later, at the first paint or read,
    // when the parameter is gone.
    setSource([kind = *shape](
                  qreal devicePixelRatio) { return Pictures::shape(kind, devicePixelRatio); });
}
