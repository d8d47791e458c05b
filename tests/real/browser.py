#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Klaviatura authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Plays the program in a real browser, as a pupil in a school would: chromium on an Xvfb of its
own under openbox, the folder that scripts/web writes served from localhost (web/serve.py).

Both exercises are played with the real X pointer (xdotool) to the praise, as real_windows.py
plays them on the desktop, with the same checks of the screen's pixels; then a letter of the
second window is dragged onto the first, F6 goes from window to window both ways, the page shrinks
and grows again (the first window fits into it and comes back to its place and size), the page
starts again with the server gone (from its service worker's store); at a pixel ratio of 2 the
window is drawn at the screen's pixels and a drag by the pointer and one by a finger (touch events
through DevTools) put tiles on their keys; and a chromium without
WebAssembly (--js-flags=--jitless) shows the Russian sentence and no window. Where the windows
lie, their titles and what the page keeps are asked of the page through chromium's DevTools
protocol; what they show is judged from screenshots.

Usage: browser.py SITE [--shots DIR]
"""

import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import devtools
import real_windows as rw
from real_windows import Failure, check, wait_for

FIRST_TITLE = rw.FIRST_TITLE
SECOND_TITLE = rw.SECOND_TITLE
NO_WEBASSEMBLY = ("Этот браузер не может запустить «Клавиатуру»: откройте страницу в новой "
                  "версии Chrome, Edge, Firefox или Safari.")

# The windows as the page has them: Qt puts each in an element of its own in a shadow tree.
WINDOWS = r"""(() => {
    const host = document.getElementById('qt-shadow-container');
    if (!host || !host.shadowRoot)
        return [];
    return [...host.shadowRoot.querySelectorAll('.qt-window')].map(w => {
        const canvas = w.querySelector('canvas.qt-window-content');
        const title = w.querySelector('.title-bar');
        const c = canvas ? canvas.getBoundingClientRect() : { left: 0, top: 0, width: 0, height: 0 };
        const f = w.getBoundingClientRect();
        const t = title ? title.getBoundingClientRect() : f;
        return {
            title: (w.querySelector('.window-name') || {}).textContent || '',
            shown: getComputedStyle(w).display !== 'none' && f.width > 0,
            active: !w.classList.contains('inactive'),
            z: Number(w.style.zIndex) || 0,
            client: [c.left, c.top, c.width, c.height],
            frame: [f.left, f.top, f.width, f.height],
            titleBar: [t.left, t.top, t.width, t.height],
        };
    });
})()"""


class BrowserSession(rw.Session):
    """The real-window session, with the program's windows found in the page instead of on the
    X server: the checks of real_windows.py run on it unchanged."""

    def __init__(self, site):
        super().__init__(program=None)
        self.site = site
        self.server = None
        self.port = None
        self.browser = None
        self.page = None
        self.ratio = 1.0
        self.offset = (0, 0)

    # The server and the browser.

    def start_server(self):
        self.server = self.spawn([sys.executable, "-B", os.path.join(WEB, "serve.py"), self.site,
                                  "--port", "0"], stdout=subprocess.PIPE)
        self.port = int(self.server.stdout.readline())
        self.url = "http://127.0.0.1:%d/" % self.port

    def stop_server(self):
        self.server.terminate()
        self.server.wait(timeout=10)

    def start_browser(self, profile, *flags):
        os.makedirs(profile, exist_ok=True)
        self.browser = self.spawn([
            "chromium", "--no-sandbox", "--test-type", "--user-data-dir=" + profile,
            "--no-first-run", "--no-default-browser-check", "--disable-default-apps",
            "--disable-features=Translate,MediaRouter", "--disable-sync", "--lang=ru",
            "--accept-lang=ru",
            "--disable-background-networking", "--password-store=basic",
            "--remote-debugging-port=0", "--remote-allow-origins=*", "--enable-logging=stderr",
            "--window-position=0,0", "--window-size=%d,%d" % rw.SCREEN, *flags,
            "--app=" + self.url],
            stdout=subprocess.DEVNULL, stderr=open(os.path.join(os.path.dirname(profile), "chromium.log"), "ab"))
        port = devtools.active_port(profile)
        self.page = devtools.Connection(devtools.page_target(port))

    def stop_browser(self):
        if self.page:
            self.page.close()
            self.page = None
        if self.browser and self.browser.poll() is None:
            self.browser.terminate()
            try:
                self.browser.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.browser.kill()
                self.browser.wait()
        self.browser = None

    def js(self, expression):
        return self.page.evaluate(expression)

    def js_when_ready(self, expression):
        """The value, or None while the page is still on its way (no document to ask yet)."""
        try:
            return self.page.evaluate(expression)
        except devtools.DevToolsError:
            return None

    def browser_window(self):
        out = self.run(["xdotool", "search", "--onlyvisible", "--class", "chromium"], check=False)
        ids = [int(w) for w in out.split()]
        return max(ids, key=lambda w: (lambda o: o[1][0] * o[1][1])(rw.Session.origin(self, w)))

    def calibrate(self):
        """Where the page's origin lies on the screen, and its pixel ratio: the real pointer is
        moved, and the page says where it saw it last."""
        self.ratio = self.js("window.devicePixelRatio")
        self.js("window.__seen = null; addEventListener('mousemove', e => "
                "{ window.__seen = [e.clientX, e.clientY]; }, { capture: true })")
        x, y = rw.SCREEN[0] // 2, rw.SCREEN[1] - 60
        self.xdo("mousemove", x - 3, y - 3, "sleep", 0.1, "mousemove", x, y, "sleep", 0.2)
        seen = wait_for(lambda: self.js("window.__seen"), "the page to see the pointer")
        self.offset = (round(x - seen[0] * self.ratio), round(y - seen[1] * self.ratio))

    def to_screen(self, x, y):
        return round(self.offset[0] + x * self.ratio), round(self.offset[1] + y * self.ratio)

    # What real_windows.py asks of a session.

    def windows(self):
        return self.js_when_ready(WINDOWS) or []

    def visible_windows(self, title):
        return [w["title"] for w in self.windows() if w["shown"] and w["title"] == title]

    def window_info(self, title):
        for w in self.windows():
            if w["title"] == title and w["shown"]:
                return w
        raise Failure("the window %s is not in the page" % title)

    def origin(self, window):
        x, y, w, h = self.window_info(window)["client"]
        return self.to_screen(x, y), (round(w * self.ratio), round(h * self.ratio))

    def xdo(self, *args):
        if args and args[0] == "windowmove":
            # As a pupil moves a window in the page: by its title bar.
            _, _, window, x, y = args
            info = self.window_info(window)
            fx, fy = self.to_screen(info["frame"][0], info["frame"][1])
            tx, ty, tw, th = info["titleBar"]
            grab = self.to_screen(tx + tw / 3, ty + th / 2)
            dx, dy = x - fx, y - fy
            self.run(["xdotool", "mousemove", *map(str, grab), "sleep", "0.05", "mousedown", "1",
                      "sleep", "0.05", "mousemove", str(grab[0] + dx // 2), str(grab[1] + dy // 2),
                      "sleep", "0.05", "mousemove", str(grab[0] + dx), str(grab[1] + dy),
                      "sleep", "0.05", "mouseup", "1", "sleep", "0.05"])
            return
        super().xdo(*args)

    def stop(self):
        self.stop_browser()
        super().stop()


WEB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web")


def first_drawn(s):
    first = s.window(FIRST_TITLE)
    o1, _ = s.origin(first)
    wait_for(lambda: rw.ink_extent(s.screen(), o1, rw.CHECK1, 0)[0] > 50,
             "the first window to be drawn", timeout=30)
    return first, o1


def page_itself(s):
    check(s.js("document.title") == "Клавиатура", "the page's title is «Клавиатура»")
    check(s.js("document.getElementById('loading').hidden"), "the progress bar is gone")
    check(s.js("document.getElementById('failure').hidden"), "no failure is shown")
    loaded = s.js("performance.getEntriesByType('resource').map(e => e.name)")
    others = [name for name in loaded if not name.startswith(s.url)]
    check(not others, "the page loads nothing from another host (%s)" % ", ".join(others))


def accessible_tree(s):
    """What chromium gives a screen reader of the first window (Orca reads it through AT-SPI):
    Qt's bridge for the page makes elements for buttons and texts, once it has been asked to (the
    program does, in place of Qt's hidden English «Enable Screen Reader» button). What Orca says
    of them is browser_speech.py's to hear."""
    s.page.send("Accessibility.enable")

    def tree():
        nodes = s.page.send("Accessibility.getFullAXTree")["nodes"]
        return [(n.get("role", {}).get("value"), n.get("name", {}).get("value", ""),
                 (n.get("description") or {}).get("value", ""))
                for n in nodes if not n.get("ignored")]
    nodes = wait_for(lambda: (lambda t: t if ("button", "Проверка", "") in t else None)(tree()),
                     "the page to offer the first window's elements to screen readers")
    check(("button", "Проверка", "") in nodes, "a screen reader finds the button «Проверка»")
    check(any(name == FIRST_TITLE for _, name, _ in nodes),
          "a screen reader finds the first window's title")
    # The window's task is told with its hint as the window comes up, and describes the window once
    # the pupil has heard it: after a key, here F1, which says both again and changes nothing.
    s.xdo("key", "F1")

    def told(nodes):
        return any("Нанесите на рисунок клавиатуры" in name + description
                   for _, name, description in nodes)
    check(wait_for(lambda: told(tree()), "the first window's task in the page's tree"),
          "a screen reader finds the first window's instruction")
    check(not any("Enable Screen Reader" in name for _, name, _ in nodes),
          "no English button is left for a screen reader")
    s.page.send("Accessibility.disable")


def f6_both_ways(s):
    def front():
        shown = [w for w in s.windows() if w["shown"]]
        return max(shown, key=lambda w: w["z"])["title"] if shown else None

    def active():
        return [w["title"] for w in s.windows() if w["shown"] and w["active"]]

    o1, _ = s.origin(FIRST_TITLE)
    s.click(o1, (440, 10))  # the first window's instruction: no element of its own there
    wait_for(lambda: front() == FIRST_TITLE and active() == [FIRST_TITLE],
             "a click to bring the first window in front")
    s.xdo("key", "F6")
    wait_for(lambda: front() == SECOND_TITLE and active() == [SECOND_TITLE],
             "F6 to bring the second window in front, active")
    print("ok: F6 brings the second window in front, active", flush=True)
    s.xdo("key", "F6")
    wait_for(lambda: front() == FIRST_TITLE and active() == [FIRST_TITLE],
             "F6 again to bring the first window back in front, active")
    print("ok: F6 again brings the first window back", flush=True)


def refit(s):
    """The page shrinks below the first window and grows back: the window fits into the page,
    then comes back to its place and size."""
    before = s.window_info(FIRST_TITLE)["frame"]
    browser = s.browser_window()
    for size in ((700, 480), (520, 360)):
        s.xdo("windowsize", "--sync", browser, *size)

        def fitted():
            page = s.js("[innerWidth, innerHeight]")
            x, y, w, h = s.window_info(FIRST_TITLE)["frame"]
            return (page[0] < before[2] and x >= -0.5 and y >= -0.5 and x + w <= page[0] + 0.5
                    and y + h <= page[1] + 0.5)
        wait_for(fitted, "the first window to fit into a page of %dx%d" % size)
        print("ok: the first window fits into a page shrunk to %dx%d" % size, flush=True)
    s.xdo("windowsize", "--sync", browser, *rw.SCREEN)
    wait_for(lambda: all(abs(a - b) < 0.5 for a, b in
                         zip(s.window_info(FIRST_TITLE)["frame"], before)),
             "the first window to come back to its place and size as the page grows (%s)"
             % (before,))
    print("ok: the first window comes back to its place and size as the page grows", flush=True)
    s.calibrate()


def keeps_nothing_else(s):
    check(s.js("document.cookie") == "", "the page sets no cookie")
    check(s.page.send("Network.getAllCookies")["cookies"] == [], "the browser holds no cookie")
    check(s.js("localStorage.length + sessionStorage.length") == 0,
          "the page keeps nothing in local or session storage")
    check(s.js("indexedDB.databases().then(d => d.length)") == 0,
          "the page makes no IndexedDB database")
    stores = s.js("caches.keys()")
    check(len(stores) == 1 and stores[0].startswith("klaviatura-"),
          "the page keeps one store, its own files' (%s)" % stores)
    kept = s.js("caches.open(%s).then(c => c.keys()).then(k => k.map(r => r.url))"
                % json.dumps(stores[0]))
    check(len(kept) == 7 and any(u.endswith("/klaviatura.wasm") for u in kept),
          "the store holds the page's seven files (%d)" % len(kept))


def offline_start(s):
    wait_for(lambda: s.js("navigator.serviceWorker.ready.then(r => !!r.active)"),
             "the service worker to be active")
    wait_for(lambda: s.js("caches.keys().then(k => k.length)") == 1, "the store to be made")
    s.stop_server()
    s.page.send("Page.reload", ignoreCache=False)
    wait_for(lambda: s.js_when_ready("document.readyState") == "complete",
             "the page to load again")
    first, o1 = first_drawn(s)
    check(s.js("document.getElementById('failure').hidden"),
          "with the server gone, the page starts from its store")


def no_webassembly(s, work):
    profile = os.path.join(work, "jitless")
    s.start_server()
    s.start_browser(profile, "--js-flags=--jitless")
    wait_for(lambda: s.js_when_ready("document.readyState === 'complete' "
                                     "&& document.getElementById('failure').hidden === false"),
             "the page to say that the browser cannot run the program")
    check(s.js("typeof WebAssembly") == "undefined", "chromium --jitless has no WebAssembly")
    check(s.js("document.getElementById('failure').textContent") == NO_WEBASSEMBLY,
          "the page says so in one Russian sentence")
    check(s.js("document.getElementById('loading').hidden"), "the progress bar is gone")
    check(not s.windows(), "no window is shown")
    s.stop_browser()


def at_ratio_two(s, work):
    """At a pixel ratio of 2 the windows are drawn at the screen's own pixels, and a drag by the
    real pointer and one by a finger (the browser's touch events) each put a tile on its key."""
    s.start_server()
    s.start_browser(os.path.join(work, "ratio2"), "--force-device-scale-factor=2")
    first = s.window(FIRST_TITLE)
    s.calibrate()
    check(s.ratio == 2, "the page has a pixel ratio of 2")
    o1, _ = s.origin(first)
    x, y, w, h = rw.CHECK1
    wait_for(lambda: rw.ink_extent(s.screen(), o1, (2 * x, 2 * y, 2 * w, 40), 0)[0] > 50,
             "the first window to be drawn at ratio 2", timeout=30)
    sharp = s.js("(() => { const c = document.getElementById('qt-shadow-container').shadowRoot"
                 ".querySelector('.qt-window canvas.qt-window-content');"
                 " return [c.width, c.height, c.clientWidth, c.clientHeight]; })()")
    check(sharp[0] == 2 * sharp[2] and sharp[1] == 2 * sharp[3],
          "the first window is drawn at the screen's pixels (%dx%d for %dx%d)" % tuple(sharp))
    o1, _ = s.origin(first)

    def slot_pixels(character):
        x, y = rw.slot_point(character)
        area = (x - 20, y - 15, 40, 30)
        return s.screen().crop(o1[0] + area[0] * 2, o1[1] + area[1] * 2, area[2] * 2, area[3] * 2)

    def at(point):
        return o1[0] + point[0] * 2, o1[1] + point[1] * 2

    empty = slot_pixels("А")
    s.drag(o1, tuple(2 * v for v in rw.tile_point("А")), o1,
           tuple(2 * v for v in rw.slot_point("А")))
    s.park()
    wait_for(lambda: slot_pixels("А") != empty, "a drag at ratio 2 to put «А» on its key")
    print("ok: a drag by the pointer at ratio 2 puts a tile on its key", flush=True)

    empty = slot_pixels("В")
    frame = s.window_info(FIRST_TITLE)["client"]
    tile = [frame[0] + v for v in rw.tile_point("В")]
    slot = [frame[0] + rw.slot_point("В")[0], frame[1] + rw.slot_point("В")[1]]
    tile[1] = frame[1] + rw.tile_point("В")[1]
    steps = [tile] + [[tile[0] + (slot[0] - tile[0]) * i / 6, tile[1] + (slot[1] - tile[1]) * i / 6]
                      for i in range(1, 7)]
    s.page.send("Input.dispatchTouchEvent", type="touchStart",
                touchPoints=[{"x": tile[0], "y": tile[1]}])
    for x, y in steps[1:]:
        time.sleep(0.03)
        s.page.send("Input.dispatchTouchEvent", type="touchMove", touchPoints=[{"x": x, "y": y}])
    time.sleep(0.03)
    s.page.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    wait_for(lambda: slot_pixels("В") != empty, "a finger at ratio 2 to put «В» on its key")
    print("ok: a finger's drag (the browser's touch events) puts a tile on its key", flush=True)
    s.stop_browser()
    s.stop_server()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--shots", help="where the screenshots of both windows go")
    args = parser.parse_args()
    site = os.path.abspath(args.site)
    work = tempfile.mkdtemp(prefix="browser-test-")
    s = BrowserSession(site)

    def interrupted(signum, frame):
        raise KeyboardInterrupt
    signal.signal(signal.SIGTERM, interrupted)
    began = time.monotonic()
    try:
        s.start_display()
        s.start_server()
        s.start_browser(os.path.join(work, "profile"))
        first, o1 = first_drawn(s)
        s.calibrate()
        first, o1 = first_drawn(s)
        page_itself(s)
        accessible_tree(s)
        first, o1 = rw.letter_task(s, None)
        if args.shots:
            s.park()
            subprocess.run(["import", "-window", "root", os.path.join(args.shots, "first.png")],
                           env=s.env, check=True)
        second = rw.zone_task(s, first, o1)
        if args.shots:
            s.park()
            subprocess.run(["import", "-window", "root", os.path.join(args.shots, "second.png")],
                           env=s.env, check=True)
        rw.across_windows(s, first, o1, second)
        f6_both_ways(s)
        refit(s)
        keeps_nothing_else(s)
        offline_start(s)
        s.stop_browser()
        at_ratio_two(s, work)
        no_webassembly(s, work)
        print("browser test: passed in %.0f s" % (time.monotonic() - began), flush=True)
        return 0
    except (Failure, devtools.DevToolsError) as failure:
        print("FAIL:", failure, file=sys.stderr, flush=True)
        s.screenshot_failure("browser")
        log = os.path.join(work, "chromium.log")
        if os.path.exists(log):
            with open(log, errors="replace") as file:
                lines = [line for line in file if "CONSOLE" in line]
            sys.stderr.writelines(lines[-20:])
        return 1
    finally:
        s.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
