// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A finger, or several, on a KWin compositor that has no touch screen: touches sent through KWin's
// fake input (org_kde_kwin_fake_input), which KWin takes through its own input path, gestures,
// activation and drag and drop included, and hands to the program under it as real touches.
//
// Reads one command a line from standard input and answers each with "ok" once KWin has had it
// (a round trip), so that the driving script knows where the fingers are:
//
//   down ID X Y    a finger ID touches the point X, Y (KWin's global logical coordinates)
//   move ID X Y    it slides there
//   up ID          it lifts
//   frame          the touches since the last frame belong together (sent after each of the above)
//   cancel         the system takes every touch away
//   pointer X Y    the mouse pointer goes to X, Y, touching nothing
//
// Built by the real-window test that uses it, from the protocol's description in
// plasma-wayland-protocols: cc fake_touch.c fake-input-protocol.c -lwayland-client

#include "fake-input-client-protocol.h"

#include <wayland-client.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static struct org_kde_kwin_fake_input *fake_input;

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface,
    uint32_t version)
{
    (void)data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 3)
        fake_input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 3);
}

static void global_remove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

int main(void)
{
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "fake_touch: no Wayland display\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!fake_input) {
        fprintf(stderr, "fake_touch: the compositor offers no fake input of version 3\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fake_input, "klaviatura tests", "a pupil's fingers");

    char line[256];
    setvbuf(stdout, NULL, _IOLBF, 0);
    while (fgets(line, sizeof line, stdin)) {
        unsigned id = 0;
        double x = 0;
        double y = 0;
        if (sscanf(line, "down %u %lf %lf", &id, &x, &y) == 3) {
            org_kde_kwin_fake_input_touch_down(
                fake_input, id, wl_fixed_from_double(x), wl_fixed_from_double(y));
            org_kde_kwin_fake_input_touch_frame(fake_input);
        } else if (sscanf(line, "move %u %lf %lf", &id, &x, &y) == 3) {
            org_kde_kwin_fake_input_touch_motion(
                fake_input, id, wl_fixed_from_double(x), wl_fixed_from_double(y));
            org_kde_kwin_fake_input_touch_frame(fake_input);
        } else if (sscanf(line, "up %u", &id) == 1) {
            org_kde_kwin_fake_input_touch_up(fake_input, id);
            org_kde_kwin_fake_input_touch_frame(fake_input);
        } else if (strncmp(line, "frame", 5) == 0) {
            org_kde_kwin_fake_input_touch_frame(fake_input);
        } else if (strncmp(line, "cancel", 6) == 0) {
            org_kde_kwin_fake_input_touch_cancel(fake_input);
        } else if (sscanf(line, "pointer %lf %lf", &x, &y) == 2) {
            org_kde_kwin_fake_input_pointer_motion_absolute(
                fake_input, wl_fixed_from_double(x), wl_fixed_from_double(y));
        } else {
            fprintf(stderr, "fake_touch: what is \"%s\"?\n", strtok(line, "\n"));
            return 2;
        }
        if (wl_display_roundtrip(display) < 0) {
            fprintf(stderr, "fake_touch: the compositor went away\n");
            return 1;
        }
        puts("ok");
    }
    wl_display_disconnect(display);
    return 0;
}
