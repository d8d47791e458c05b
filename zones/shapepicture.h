// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/shapes.h"
#include "widgets/picturebox.h"

#include <optional>

// A picture of the second window that shows one of the shapes or nothing: a shape of the palette,
// or the target on a key. The shape it shows is what it carries when it is dragged.
class ShapePicture : public PictureBox
{
    Q_OBJECT

public:
    using PictureBox::PictureBox;

    void setShape(std::optional<Shapes::Kind> shape);
    std::optional<Shapes::Kind> shape() const { return m_shape; }

private:
    std::optional<Shapes::Kind> m_shape;
};
