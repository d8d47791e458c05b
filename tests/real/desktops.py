#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Klaviatura authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Starts the built program as the session managers of GNOME, Xfce and MATE start it, with
XDG_CURRENT_DESKTOP set, on a private Xvfb with openbox whose resources say what such a desktop
says: a screen at 150 % (Xft.dpi) and a cursor theme (Xcursor.theme).

Qt's GTK 3 theme plugin is installed, as on nearly every machine; the program must not load it, nor
GTK: no GTK library is mapped into the process, on the X server as natively on Wayland (weston
nested on the Xvfb). What a pupil would miss of the desktop stays: the windows are drawn at the
desktop's scale, and a drag shows the cursors of the desktop's theme. A theme that the user names
in QT_QPA_PLATFORMTHEME is loaded all the same.

Usage: desktops.py PROGRAM
"""

import glob
import os
import re
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import real_windows as rw  # noqa: E402
from real_windows import check, wait_for  # noqa: E402

DESKTOPS = ["GNOME", "XFCE", "MATE"]
# The first window's client area at 100 %, in pixels.
FIRST_CLIENT = (890, 516)
SCALE = 1.5
# The desktop's cursor theme: Adwaita's cursors under a name of the test's own, found nowhere but
# in the test's directory, so that the theme that Xcursor falls back on cannot pass for it.
CURSOR_THEME = "klaviatura-desktop"
CURSORS = "/usr/share/icons/Adwaita/cursors"
# GTK and GDK themselves, and Qt's plugin that loads them.
GTK = re.compile(r"/lib(gtk-3|gdk-3|qgtk3)[^/]*\.so")


def gtk_plugin():
    return glob.glob("/usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so")


def desktop_resources(s):
    """The screen's scale and the cursor theme, as a desktop's settings daemon sets them."""
    resources = "Xft.dpi:\t%d\nXcursor.theme:\t%s\nXcursor.size:\t32\n" % (96 * SCALE,
                                                                           CURSOR_THEME)
    s.run(["xprop", "-root", "-format", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
           resources])


def mapped(pid):
    with open("/proc/%d/maps" % pid) as maps:
        return {line.split()[-1] for line in maps if "/" in line}


def on_desktop(s, program, desktop, icons):
    with tempfile.TemporaryDirectory(prefix="desktop-") as scratch:
        trace = os.path.join(scratch, "openat")
        env = dict(s.env, XDG_CURRENT_DESKTOP=desktop, XDG_SESSION_DESKTOP=desktop.lower(),
                   XCURSOR_PATH=icons + ":/usr/share/icons")
        # The main thread only, which loads the cursors: a D-Bus daemon that the D-Bus library
        # may start for want of a session bus outlives the program, and is not traced.
        child = subprocess.Popen(["strace", "-qq", "-e", "trace=openat", "-o", trace,
                                  program], env=env, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL)
        pid = None
        try:
            window = s.window(rw.FIRST_TITLE)
            pid = int(s.run(["xdotool", "getwindowpid", str(window)]))
            origin, size = s.origin(window)
            libraries = mapped(pid)
            check(any("libQt6Gui" in path for path in libraries),
                  "under %s the program's own libraries are read from its maps" % desktop)
            gtk = sorted(path for path in libraries if GTK.search(path))
            check(not gtk, "under XDG_CURRENT_DESKTOP=%s no GTK library is loaded: %r"
                  % (desktop, gtk))

            expected = tuple(round(side * SCALE) for side in FIRST_CLIENT)
            check(all(abs(a - b) <= 2 for a, b in zip(size, expected)),
                  "and the first window is drawn at the desktop's 150 %%: %r (%r expected)"
                  % (size, expected))

            # A letter lifted: the drag's cursors come from the desktop's cursor theme.
            tile = rw.tile_point("Я")
            s.xdo("mousemove", origin[0] + round(tile[0] * SCALE),
                  origin[1] + round(tile[1] * SCALE), "sleep", 0.1, "mousedown", 1,
                  "sleep", 0.1, "mousemove_relative", 40, 40, "sleep", 0.3, "mouseup", 1)
            cursors = '"%s/%s/cursors/' % (icons, CURSOR_THEME)
            wait_for(lambda: cursors in open(trace).read(),
                     "the drag to read a cursor of the desktop's theme %s" % CURSOR_THEME)
        finally:
            try:
                os.kill(pid if pid is not None else child.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass  # it has ended, as a failure above says
            child.wait(timeout=10)
        wait_for(lambda: not s.visible_windows(rw.FIRST_TITLE), "the first window to go")


def named_theme_loads(s, program):
    """A theme the user names is the user's choice, and is loaded: GTK 3's, named under GNOME."""
    env = dict(s.env, XDG_CURRENT_DESKTOP="GNOME", QT_QPA_PLATFORMTHEME="gtk3")
    child = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL)
    try:
        s.window(rw.FIRST_TITLE)
        plugins = [path for path in mapped(child.pid) if path.endswith("/libqgtk3.so")]
        check(plugins, "with QT_QPA_PLATFORMTHEME=gtk3 the theme the user named is loaded")
    finally:
        child.terminate()
        child.wait(timeout=10)
    wait_for(lambda: not s.visible_windows(rw.FIRST_TITLE), "the first window to go")


def on_wayland(program):
    """Natively on Wayland, under weston nested on the test's own Xvfb, as under GNOME."""
    import wayland_windows as ww
    s = ww.Weston(program)
    try:
        s.start_weston(xwayland=False)
        s.app_env["XDG_CURRENT_DESKTOP"] = "GNOME"
        ground = s.settled()
        child = s.start_program(program)
        wait_for(lambda: ww.changed_box(s.screen(), ground), "the first window on weston")
        libraries = mapped(child.pid)
        check(any("libQt6WaylandClient" in path for path in libraries),
              "natively on Wayland the program runs on Qt's Wayland plugin")
        gtk = sorted(path for path in libraries if GTK.search(path))
        check(not gtk, "and there too under XDG_CURRENT_DESKTOP=GNOME no GTK library is loaded: %r"
              % gtk)
    finally:
        s.stop()


def main():
    program = os.path.abspath(sys.argv[1])
    s = rw.Session(program)
    try:
        check(gtk_plugin(), "Qt's GTK 3 theme plugin (qt6-gtk-platformtheme) is installed, or "
              "this test would prove nothing")
        check(os.path.isdir(CURSORS), "Adwaita's cursors are installed")
        icons = os.path.join(s.runtime.name, "icons")
        os.makedirs(os.path.join(icons, CURSOR_THEME))
        os.symlink(CURSORS, os.path.join(icons, CURSOR_THEME, "cursors"))
        s.start_display()
        desktop_resources(s)
        s.park()
        for desktop in DESKTOPS:
            on_desktop(s, program, desktop, icons)
        named_theme_loads(s, program)
        s.stop()
        on_wayland(program)
    except rw.Failure as failure:
        print("FAIL:", failure, flush=True)
        return 1
    finally:
        s.stop()
    print("all desktop checks passed", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
