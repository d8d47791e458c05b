// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drag/accessiblelists.h"

#include <QAccessibleWidget>
#include <QWindow>

namespace {

// The lists a widget holds, kept on the widget so that its accessible interface finds them.
constexpr char listsProperty[] = "klaviatura_accessibleLists";

// Gives nullptr for an object without the property: the empty QVariant converts to a null pointer.
// The stored type must stay void *, as add() writes it, or the conversion fails.
const AccessibleLists *listsIn(const QObject *container)
{
    return static_cast<const AccessibleLists *>(container->property(listsProperty).value<void *>());
}

// A list of elements, to screen readers: named, in their parent widget, its items the elements.
class ListInterface : public QAccessibleInterface
{
public:
    // elements must not be empty, since front() is taken before anything is checked. Their order
    // becomes the order of the list's items.
    ListInterface(QString name, const QList<QWidget *> &elements)
        : m_name(std::move(name))
        , m_container(elements.front()->parentWidget())
    {
        for (QWidget *element : elements)
            m_items.append(element);
    }

    bool isValid() const override { return !m_container.isNull(); }
    // No QObject stands behind a list, so Qt cannot look it up by object; it is reached by the id
    // it gets when registered.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return m_container ? m_container->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        return m_container ? QAccessible::queryAccessibleInterface(m_container.data()) : nullptr;
    }
    int childCount() const override { return int(items().size()); }
    // Indexes count only the elements still alive: with the second of three destroyed, index 1
    // gives the third and index 2 gives nullptr.
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> shown = items();
        return index >= 0 && index < shown.size()
            ? QAccessible::queryAccessibleInterface(shown[index])
            : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(items().indexOf(child->object())) : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (QWidget *item : items())
            if (QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
                face && face->rect().contains(x, y))
                return face;
        return nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? m_name : QString();
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override
    {
        // Starts as a null rectangle, which united() ignores, so the result is the bounds of the
        // items alone, and stays null when none is left.
        QRect united;
        for (QWidget *item : items())
            if (QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item))
                united = united.united(face->rect());
        return united;
    }
    QAccessible::Role role() const override { return QAccessible::List; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !m_container || !m_container->isVisible();
        return state;
    }

private:
    // Elements may be destroyed before the list is; their QPointers are then null and are left out
    // here, so callers need no null checks.
    QList<QWidget *> items() const
    {
        QList<QWidget *> shown;
        for (const QPointer<QWidget> &item : m_items)
            if (item)
                shown.append(item);
        return shown;
    }

    QString m_name;
    QPointer<QWidget> m_container;
    QList<QPointer<QWidget>> m_items;
};

// A widget that holds lists: its children as Qt gives them, each list in place of its items.
class ContainerInterface : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;

    // Count, index and child must all come from children(), or they would disagree. With a
    // background, keys A and B in one list and a key C outside it, Qt counts four children and
    // this gives three: background, list, C.
    int childCount() const override { return int(children().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QAccessibleInterface *> all = children();
        return index >= 0 && index < all.size() ? all[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Compares addresses only. An element inside a list gives -1 here, because its list has
        // taken its place.
        return int(children().indexOf(const_cast<QAccessibleInterface *>(child)));
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The topmost shown child there: Qt gives the children from the bottom up, the background
        // first, under them all. An element of a list is found through its list.
        QAccessibleInterface *at = nullptr;
        // Walks Qt's own children, not the merged ones, because stacking order is known only for
        // the widgets themselves.
        for (int i = QAccessibleWidget::childCount() - 1; i >= 0 && !at; --i) {
            QAccessibleInterface *child = QAccessibleWidget::child(i);
            if (child && !child->state().invisible && child->rect().contains(x, y))
                at = child;
        }
        const AccessibleLists *lists = listsIn(widget());
        QAccessibleInterface *list = at && lists ? lists->listOf(at->object()) : nullptr;
        return list ? list : at;
    }

private:
    QList<QAccessibleInterface *> children() const
    {
        const AccessibleLists *lists = listsIn(widget());
        QList<QAccessibleInterface *> all;
        for (int i = 0, count = QAccessibleWidget::childCount(); i < count; ++i) {
            QAccessibleInterface *child = QAccessibleWidget::child(i);
            if (!child)
                continue;
            QAccessibleInterface *list = lists ? lists->listOf(child->object()) : nullptr;
            // A list goes in where its first element is met; later elements find it there already,
            // even if other children stand between them.
            if (!list)
                all.append(child);
            else if (!all.contains(list))
                all.append(list);
        }
        return all;
    }
};

} // namespace

AccessibleLists::~AccessibleLists()
{
    // The property holds a plain pointer to this object, so it must be cleared from containers
    // that outlive it, or listsIn() would return a dangling one.
    for (const QPointer<QWidget> &container : std::as_const(m_containers))
        if (container)
            container->setProperty(listsProperty, QVariant());
    // Qt owns the registered interfaces, so they are deleted through it by id, and an id it no
    // longer knows is skipped.
    for (const QAccessible::Id id : std::as_const(m_lists))
        if (QAccessible::accessibleInterface(id))
            QAccessible::deleteAccessibleInterface(id);
}

void AccessibleLists::add(const QString &name, const QList<QWidget *> &elements)
{
    QWidget *container = elements.front()->parentWidget();
    const QAccessible::Id id
        = QAccessible::registerAccessibleInterface(new ListInterface(name, elements));
    m_lists.append(id);
    for (QWidget *element : elements)
        m_listOf.insert(element, id);
    // A second list in the same container needs only the registration above: the property is set
    // and the container is already recorded.
    if (listsIn(container) == this)
        return;
    // Must be set before the query below, which may make the container's interface through the
    // factory: containerInterface() answers only for a widget that has the property.
    container->setProperty(listsProperty, QVariant::fromValue<void *>(this));
    m_containers.append(container);
    // An interface made before the container held lists knows nothing of them; the next to ask
    // gets the container's.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(container);
        made && !dynamic_cast<ContainerInterface *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

QAccessibleInterface *AccessibleLists::listOf(const QObject *element) const
{
    const auto id = m_listOf.constFind(element);
    return id == m_listOf.cend() ? nullptr : QAccessible::accessibleInterface(*id);
}

void AccessibleLists::forget(const QObject *element)
{
    // The hash is keyed by address and does not notice an element's destruction; an entry left
    // behind would match a later object created at the same address.
    m_listOf.remove(element);
}

QAccessibleInterface *AccessibleLists::containerInterface(QObject *object)
{
    // The type check comes first, as it is what makes the cast to QWidget valid.
    if (object->isWidgetType() && listsIn(object))
        return new ContainerInterface(static_cast<QWidget *>(object));
    return nullptr;
}
