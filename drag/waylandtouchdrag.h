// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QObject>

class QEventLoop;
class QWindow;
struct wl_data_device;
struct wl_data_device_manager;
struct wl_data_source;

// A drag by a finger through a Wayland compositor's drag and drop, begun from the window the finger
// touched. Qt begins every drag from the window the mouse pointer is in, where there is one, and a
// compositor refuses a drag by touch from any window but the touched one (KWin does): with the
// pointer resting on the program's other window, a piece carried there by a finger went nowhere.
//
// The drag offers one format, and only the program's own windows take it; they are offered it
// through Qt's own drag and drop, as a drag from another program, and their drops end it.
class WaylandTouchDrag : public QObject
{
    Q_OBJECT

public:
    explicit WaylandTouchDrag(QByteArray format, QObject *parent = nullptr);
    ~WaylandTouchDrag() override;

    // Begins the drag from origin, the touched window, and returns once it has ended: dropped,
    // or cancelled by the compositor or by end(). False, at once, where it cannot begin: not on
    // Wayland, or no compositor's drag and drop.
    bool exec(QWindow *origin);
    // Ends the drag from the program's side, with no effect of its own.
    void end();

private:
    static void sourceTarget(void *data, wl_data_source *source, const char *format);
    static void sourceSend(void *data, wl_data_source *source, const char *format, int32_t fd);
    static void sourceCancelled(void *data, wl_data_source *source);
    static void sourceDropPerformed(void *data, wl_data_source *source);
    static void sourceFinished(void *data, wl_data_source *source);
    static void sourceAction(void *data, wl_data_source *source, uint32_t action);
    static void registryGlobal(void *data, struct wl_registry *registry, uint32_t name,
        const char *interface, uint32_t version);
    static void registryRemove(void *data, struct wl_registry *registry, uint32_t name);

    QByteArray m_format;
    wl_data_device_manager *m_manager = nullptr;
    wl_data_device *m_device = nullptr;
    wl_data_source *m_source = nullptr;
    QEventLoop *m_loop = nullptr;
};
