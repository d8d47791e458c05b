// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/controls.h"

#include "core/keyboardgrid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QList>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

using namespace Qt::StringLiterals;

void CaptionLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, foregroundRole()));
    int flags = int(alignment()) | Qt::TextDontClip;
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    painter.drawText(contentsRect(), flags, text());
}

const QPixmap *KeptLooks::find(const Look &look) const
{
    const auto kept = std::find_if(m_looks.cbegin(), m_looks.cend(),
        [&look](const std::pair<Look, QPixmap> &entry) { return entry.first == look; });
    return kept != m_looks.cend() ? &kept->second : nullptr;
}

void KeptLooks::keep(const Look &look, const QPixmap &drawing)
{
    if (m_looks.size() < m_capacity) {
        m_looks.append({look, drawing});
    } else {
        m_looks[m_oldest] = {look, drawing};
        m_oldest = (m_oldest + 1) % m_capacity;
    }
}

void Button::paintEvent(QPaintEvent *)
{
    QStyleOptionButton option;
    if (m_keeping)
        option = *m_keeping;
    else
        initStyleOption(&option);
    if (const QPixmap *drawing = m_keeping ? nullptr : looks().find(lookOf(option))) {
        QPainter(this).drawPixmap(0, 0, *drawing);
        return;
    }
    QStylePainter(this).drawControl(QStyle::CE_PushButton, option);
    // A widget cannot be drawn again while it is being painted.
    if (!m_keeping)
        QMetaObject::invokeMethod(
            this, [this, option] { keep(option); }, Qt::QueuedConnection);
}

void Button::hideEvent(QHideEvent *event)
{
    setDown(false);
    QPushButton::hideEvent(event);
}

void Button::prepareLooks()
{
    QStyleOptionButton option;
    initStyleOption(&option);
    // Enabled, as a click finds it; in the active window and in another; with and without the
    // focus, if it takes the focus; at rest, pointed at, pressed.
    const QStyle::State varied = QStyle::State_Active | QStyle::State_HasFocus
        | QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_Raised;
    const QStyle::State base = (option.state & ~varied) | QStyle::State_Enabled;
    // A button held down is sunk instead of raised.
    const QStyle::State pointer[] = {QStyle::State_Raised,
        QStyle::State_Raised | QStyle::State_MouseOver,
        QStyle::State_Sunken | QStyle::State_MouseOver};
    const QStyleOptionButton::ButtonFeatures features = option.features;
    for (const QStyle::State active : {QStyle::State(QStyle::State_Active), QStyle::State()})
        for (const bool focused : {true, false}) {
            if (focused && focusPolicy() == Qt::NoFocus)
                continue;
            // A button that answers Enter is the default one while it has the focus.
            option.features = features;
            if (autoDefault())
                option.features.setFlag(QStyleOptionButton::DefaultButton, focused || isDefault());
            const QStyle::State focus = focused ? QStyle::State_HasFocus : QStyle::State();
            for (const QStyle::State at : pointer) {
                option.state = base | active | focus | at;
                option.palette.setCurrentColorGroup(
                    active ? QPalette::Active : QPalette::Inactive);
                if (worthPreparing(option))
                    keep(option);
            }
        }
}

bool Button::worthPreparing(const QStyleOptionButton &) const
{
    return true;
}

KeptLooks &Button::looks()
{
    return m_looks;
}

KeptLooks::Look Button::lookOf(const QStyleOptionButton &option) const
{
    return {option.state, option.features, option.text, option.icon.cacheKey(), option.iconSize,
        option.direction, option.rect.size(), devicePixelRatio(), option.palette.cacheKey(),
        option.palette.currentColorGroup(), font(), logicalDpiY(), style()};
}

void Button::keep(const QStyleOptionButton &option)
{
    // The button may have changed since it was painted; its next paint shows what it is now.
    if (option.rect != rect() || option.palette.cacheKey() != palette().cacheKey())
        return;
    const KeptLooks::Look look = lookOf(option);
    if (looks().find(look))
        return;
    const qreal ratio = devicePixelRatio();
    QPixmap drawing(size() * ratio);
    drawing.setDevicePixelRatio(ratio);
    drawing.fill(Qt::transparent);
    // Drawn by a paint of the button itself, as on the screen: the style lays a caption out on a
    // desktop's subpixels only when it paints a widget.
    m_keeping = &option;
    render(&drawing, QPoint(), QRegion(), {});
    m_keeping = nullptr;
    looks().keep(look, drawing);
}

namespace {

class KeyCapInterface : public QAccessibleWidget
{
public:
    explicit KeyCapInterface(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Button)
    { }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
    QStringList actionNames() const override { return {}; }
};

} // namespace

QAccessibleInterface *KeyCap::accessibleInterface(const QString &className, QObject *object)
{
    if (className == u"KeyCap" && object->isWidgetType())
        return new KeyCapInterface(static_cast<QWidget *>(object));
    return nullptr;
}

KeyCap::KeyCap(QWidget *parent)
    : Button(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

bool KeyCap::worthPreparing(const QStyleOptionButton &option) const
{
    return !(option.state & (QStyle::State_MouseOver | QStyle::State_Sunken));
}

KeptLooks &KeyCap::looks()
{
    // The caps take a few looks: up, down, in an inactive window, under another palette.
    static KeptLooks shared(16);
    return shared;
}

namespace Controls {

CaptionLabel *label(
    QWidget *parent, const QString &name, const QRect &geometry, const QFont &font, QColor colour)
{
    auto *label = new CaptionLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextColour(label, colour);
    return label;
}

KeyCap *keyCap(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *cap = new KeyCap(parent);
    cap->setObjectName(name);
    cap->setGeometry(geometry);
    return cap;
}

QPushButton *pointerButton(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *button = new Button(parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QPushButton *focusButton(QWidget *parent, const QString &name, const QRect &geometry,
    const QString &caption, const QFont &font, QColor colour)
{
    auto *button = new Button(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setFont(font);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAutoDefault(true); // Enter clicks it, as Space does
    setTextColour(button, colour);
    return button;
}

void setTextColour(QWidget *widget, QColor colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, colour);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, colour);
    palette.setColor(QPalette::Active, QPalette::ButtonText, colour);
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

QMargins overshoot(const QFont &font, const QString &text)
{
    const QFontMetrics metrics(font);
    // A single character's ink box comes straight from its glyph, without laying out a line.
    const QRect ink
        = text.size() == 1 ? metrics.boundingRect(text.at(0)) : metrics.tightBoundingRect(text);
    // A glyph whose ink begins at the pen's position keeps a pixel to its left for its
    // antialiased edge: Qt 6.8 draws Ж of Cantarell there, and a label would cut it.
    const int left = ink.left() > 0 ? 0 : 1 - ink.left();
    return {left, std::max(0, -(metrics.ascent() + ink.top())), 0, 0};
}

int lineOvershoot(const QFont &font)
{
    // Every tile of the palette and every letter dropped asks for its font's: the glyphs of a
    // face at a size are measured once. The program uses a few fonts; comparing fonts is cheaper
    // than spelling out their keys.
    static QList<std::pair<QFont, int>> measured;
    const auto found = std::find_if(measured.cbegin(), measured.cend(),
        [&font](const std::pair<QFont, int> &entry) { return entry.first == font; });
    if (found != measured.cend())
        return found->second;
    int overshoot = 0;
    for (const Keyboard::Key &key : Keyboard::keys)
        overshoot = std::max(overshoot, Controls::overshoot(font, Keyboard::text(key)).top());
    measured.append({font, overshoot});
    return overshoot;
}

void fitToText(QLabel *label)
{
    // A message label shows one of a few verdicts, again and again: each is measured once.
    struct Measured
    {
        QFont font;
        QString text;
        QSize size;
    };
    static QList<Measured> measured;
    const QString text = label->text().isEmpty() ? u" "_s : label->text();
    const QFont &font = label->font();
    auto found = std::find_if(measured.cbegin(), measured.cend(),
        [&](const Measured &entry) { return entry.text == text && entry.font == font; });
    if (found == measured.cend()) {
        const QFontMetrics metrics(font);
        measured.append({font, text, QSize(metrics.horizontalAdvance(text), metrics.height())});
        found = measured.cend() - 1;
    }
    label->resize(found->size);
}

void showMessage(QLabel *label, const QString &text)
{
    const bool repeated = label->text() == text;
    label->setText(text);
    fitToText(label);
    if (repeated) {
        QAccessibleEvent event(label, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace Controls
