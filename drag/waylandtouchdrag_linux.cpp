// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drag/waylandtouchdrag.h"

#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <unistd.h>

#include <algorithm>
#include <utility>

namespace {

// Ends the drag when the touch reaches the program after all: a compositor that would not take
// the drag leaves the finger's lift to the window it touched.
class LiftWatch : public QObject
{
public:
    explicit LiftWatch(WaylandTouchDrag &drag)
        : m_drag(drag)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel)
            m_drag.end();
        return false;
    }

private:
    WaylandTouchDrag &m_drag;
};

} // namespace

WaylandTouchDrag::WaylandTouchDrag(QByteArray format, QObject *parent)
    : QObject(parent)
    , m_format(std::move(format))
{ }

WaylandTouchDrag::~WaylandTouchDrag()
{
    end();
    if (m_device)
        wl_data_device_destroy(m_device);
    if (m_manager)
        wl_data_device_manager_destroy(m_manager);
}

void WaylandTouchDrag::registryGlobal(
    void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    auto *self = static_cast<WaylandTouchDrag *>(data);
    if (!self->m_manager && qstrcmp(interface, wl_data_device_manager_interface.name) == 0)
        self->m_manager = static_cast<wl_data_device_manager *>(wl_registry_bind(
            registry, name, &wl_data_device_manager_interface, std::min(version, 3u)));
}

void WaylandTouchDrag::registryRemove(void *, wl_registry *, uint32_t) { }

void WaylandTouchDrag::sourceTarget(void *, wl_data_source *, const char *) { }

// The windows that take the drag read nothing of it: what is dragged is the program's own.
void WaylandTouchDrag::sourceSend(void *, wl_data_source *, const char *, int32_t fd)
{
    close(fd);
}

void WaylandTouchDrag::sourceCancelled(void *data, wl_data_source *)
{
    static_cast<WaylandTouchDrag *>(data)->end();
}

// The window's drop, sent to the program together with this, is heard first.
void WaylandTouchDrag::sourceDropPerformed(void *data, wl_data_source *)
{
    QMetaObject::invokeMethod(
        static_cast<WaylandTouchDrag *>(data), &WaylandTouchDrag::end, Qt::QueuedConnection);
}

void WaylandTouchDrag::sourceFinished(void *data, wl_data_source *)
{
    static_cast<WaylandTouchDrag *>(data)->end();
}

void WaylandTouchDrag::sourceAction(void *, wl_data_source *, uint32_t) { }

bool WaylandTouchDrag::exec(QWindow *origin)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    if (!native || !origin || m_source || !QGuiApplication::platformName().startsWith(u"wayland"))
        return false;
    auto *display = static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display"));
    auto *seat = static_cast<wl_seat *>(native->nativeResourceForIntegration("wl_seat"));
    auto *surface = static_cast<wl_surface *>(native->nativeResourceForWindow("surface", origin));
    // The serial of the latest input, the finger's touch that began the drag.
    const auto serial = uint32_t(quintptr(native->nativeResourceForIntegration("serial")));
    if (!display || !seat || !surface)
        return false;
    if (!m_manager) {
        // Bound on a queue of its own, so that Qt's dispatch of its events meets nothing of ours.
        static const wl_registry_listener registryListener {&registryGlobal, &registryRemove};
        wl_event_queue *queue = wl_display_create_queue(display);
        wl_registry *registry = wl_display_get_registry(display);
        wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(registry), queue);
        wl_registry_add_listener(registry, &registryListener, this);
        wl_display_roundtrip_queue(display, queue);
        wl_registry_destroy(registry);
        if (m_manager)
            wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(m_manager), nullptr);
        wl_event_queue_destroy(queue);
        if (!m_manager)
            return false;
        m_device = wl_data_device_manager_get_data_device(m_manager, seat);
    }

    static const wl_data_source_listener sourceListener {&sourceTarget, &sourceSend,
        &sourceCancelled, &sourceDropPerformed, &sourceFinished, &sourceAction};
    m_source = wl_data_device_manager_create_data_source(m_manager);
    wl_data_source_add_listener(m_source, &sourceListener, this);
    wl_data_source_offer(m_source, m_format.constData());
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy *>(m_source)) >= 3)
        wl_data_source_set_actions(m_source, WL_DATA_DEVICE_MANAGER_DND_ACTION_MOVE);
    wl_data_device_start_drag(m_device, m_source, surface, nullptr, serial);
    wl_display_flush(display);

    QEventLoop loop;
    m_loop = &loop;
    const LiftWatch lift(*this);
    if (m_source)
        loop.exec();
    m_loop = nullptr;
    end();
    return true;
}

void WaylandTouchDrag::end()
{
    if (m_source) {
        wl_data_source_destroy(m_source);
        m_source = nullptr;
    }
    if (m_loop)
        m_loop->quit();
}
