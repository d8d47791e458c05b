// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/controls.h"

#include "core/drawings.h"
#include "core/keyboardgrid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QHash>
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
    Drawings::fitToRatio(painter);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, foregroundRole()));
    int flags = int(alignment()) | Qt::TextDontClip;
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    painter.drawText(contentsRect(), flags, text());
}

namespace {

// A number for each style the buttons are drawn in: a style made where one let go of lay gets a
// number of its own, so that no look drawn in a style that is gone is shown.
quint64 styleNumber(const QStyle *style)
{
    static quint64 made = 0;
    constexpr char property[] = "klaviatura_styleNumber";
    QVariant number = style->property(property);
    if (!number.isValid()) {
        number = ++made;
        const_cast<QStyle *>(style)->setProperty(property, number);
    }
    return number.toULongLong();
}

} // namespace

void Button::paintEvent(QPaintEvent *)
{
    QStyleOptionButton option;
    if (m_keeping)
        option = *m_keeping;
    else
        initStyleOption(&option);
    QStylePainter painter(this);
    Drawings::fitToRatio(painter);
    if (m_keeping) {
        painter.drawControl(QStyle::CE_PushButton, option);
        return;
    }
    if (const QImage drawing = Drawings::find(lookOf(option)); !drawing.isNull()) {
        painter.drawImage(0, 0, drawing);
        return;
    }
    painter.drawControl(QStyle::CE_PushButton, option);
    // A widget cannot be drawn again while it is being painted.
    QMetaObject::invokeMethod(
        this, [this, option] { keep(option); }, Qt::QueuedConnection);
}

void Button::hideEvent(QHideEvent *event)
{
    setDown(false);
    // Wherever the pointer is when the window comes back, Qt tells the button only once it moves.
    setAttribute(Qt::WA_UnderMouse, false);
    QPushButton::hideEvent(event);
}

bool Button::LookInputs::operator==(const LookInputs &other) const = default;

QString Button::lookOf(const QStyleOptionButton &option) const
{
    // Spelling the key out costs more than the rest of a kept look's paint: the keys asked for
    // last are kept with what they were made of, for every button (the caps share theirs), and let
    // go of with the application.
    static QList<std::pair<LookInputs, QString>> *lookKeys = nullptr;
    if (!lookKeys) {
        lookKeys = new QList<std::pair<LookInputs, QString>>;
        qAddPostRoutine([] {
            delete lookKeys;
            lookKeys = nullptr;
        });
    }
    const LookInputs inputs {option.state, option.features, option.text, option.icon.cacheKey(),
        option.iconSize, option.direction, option.rect.size(), devicePixelRatio(),
        option.palette.cacheKey(), option.palette.currentColorGroup(), font(), logicalDpiY(),
        styleNumber(style())};
    for (const auto &[made, key] : std::as_const(*lookKeys))
        if (made == inputs)
            return key;
    const QString more = QString::number(inputs.style) + u':' + QString::number(int(inputs.state))
        + u':' + QString::number(int(inputs.features)) + u':' + QString::number(inputs.icon) + u':'
        + QString::number(inputs.iconSize.width()) + u'x'
        + QString::number(inputs.iconSize.height()) + u':' + QString::number(inputs.direction)
        + u':' + QString::number(inputs.palette) + u':' + QString::number(int(inputs.colours))
        + u':' + inputs.font.key() + u':' + QString::number(inputs.dpi) + u':' + inputs.text;
    const QString key = Drawings::key(u"button", inputs.size, inputs.ratio, more);
    // Each button takes a few looks: up, pointed at, pressed, in an inactive window.
    constexpr qsizetype kept = 32;
    if (lookKeys->size() == kept)
        lookKeys->removeFirst();
    lookKeys->append({inputs, key});
    return key;
}

void Button::keepLook(bool activeWindow, bool focused, Pointer pointer)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const QStyle::State varied = QStyle::State_Active | QStyle::State_HasFocus
        | QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_Raised;
    option.state = (option.state & ~varied) | QStyle::State_Enabled;
    // A button held down is sunk instead of raised.
    option.state |= pointer == Pointer::Pressing ? QStyle::State_Sunken : QStyle::State_Raised;
    if (pointer != Pointer::Away)
        option.state |= QStyle::State_MouseOver;
    if (activeWindow)
        option.state |= QStyle::State_Active;
    if (focused)
        option.state |= QStyle::State_HasFocus;
    // A button that answers Enter is the default one while it has the focus.
    if (autoDefault())
        option.features.setFlag(QStyleOptionButton::DefaultButton, focused || isDefault());
    option.palette.setCurrentColorGroup(activeWindow ? QPalette::Active : QPalette::Inactive);
    keep(option);
}

void Button::keep(const QStyleOptionButton &option)
{
    // The button may have changed since it was painted; its next paint shows what it is now.
    if (option.rect != rect() || option.palette.cacheKey() != palette().cacheKey())
        return;
    const QString look = lookOf(option);
    if (!Drawings::find(look).isNull())
        return;
    const qreal ratio = devicePixelRatio();
    QImage drawing(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    drawing.setDevicePixelRatio(ratio);
    drawing.fill(Qt::transparent);
    // With a caption, drawn by a paint of the button itself, as on the screen: the style lays a
    // caption out on a desktop's subpixels only when it paints a widget.
    m_keeping = &option;
    render(&drawing, QPoint(), QRegion(), {});
    m_keeping = nullptr;
    Drawings::keep(look, drawing);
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
    // face at a size are measured once. Kept by the font's key, so that no font outlives the
    // application.
    static QHash<QString, int> measured;
    const QString fontKey = font.key();
    if (const auto found = measured.constFind(fontKey); found != measured.cend())
        return *found;
    int overshoot = 0;
    for (const Keyboard::Key &key : Keyboard::keys)
        overshoot = std::max(overshoot, Controls::overshoot(font, Keyboard::text(key)).top());
    measured.insert(fontKey, overshoot);
    return overshoot;
}

void fitToText(QLabel *label)
{
    // A message label shows one of a few verdicts, again and again: each is measured once.
    static QHash<std::pair<QString, QString>, QSize> measured;
    const QString text = label->text().isEmpty() ? u" "_s : label->text();
    const QFont &font = label->font();
    const std::pair key(font.key(), text);
    auto found = measured.constFind(key);
    if (found == measured.cend()) {
        const QFontMetrics metrics(font);
        found = measured.insert(key, QSize(metrics.horizontalAdvance(text), metrics.height()));
    }
    label->resize(*found);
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
