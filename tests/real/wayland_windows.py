#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Klaviatura authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the built program as a pupil would under weston, the Wayland compositor.

Starts Xvfb on a free display and weston nested on it through weston's X11 backend, with its own
XDG_RUNTIME_DIR, and moves the X pointer into weston's window with xdotool; weston's output shows
1:1 in that window, so screenshots of Xvfb's root window are screenshots of weston.

native: the program on weston's Wayland socket alone (QT_QPA_PLATFORM=wayland, no X display).
Wayland tells no client where its windows are, so the test finds them in the screenshots and moves
them by their title bars, as a pupil would. Both exercises, both checks with the second window
shown, either window in front of the other once activated, drags across the windows and
minimising. The program's Wayland requests are logged (WAYLAND_DEBUG): the second window is never
made the first one's child (xdg_toplevel.set_parent), which compositors keep above its parent.

xwayland: weston with its X server and X window manager, the program on xcb. Weston's window
manager tells Qt other window places than the X server has; drops must land all the same, inside
a window and across the windows. Both exercises end to end, and the drags across the windows.

Usage: wayland_windows.py PROGRAM native|xwayland
"""

import os
import re
import signal
import subprocess
import sys

import real_windows as rw
from real_windows import Failure, check, wait_for

OUTPUT = (1600, 1000)
# Weston's X11 backend follows the X pointer by its moves, and takes its place afresh only when it
# enters weston's window: the X screen leaves a strip right of the window to park the pointer in.
SCREEN = (OUTPUT[0] + 40, OUTPUT[1])
GROUND = (0x30, 0x30, 0x30)
SOCKET = "wayland-klaviatura"
# Qt draws the window decorations itself on weston: a title bar of 30 pixels and 3-pixel borders.
DECORATION = (3, 30, 3, 3)
DECORATION_GREY = (0xEF, 0xEF, 0xEF)
FIRST_CLIENT = (890, 516)
SECOND_CLIENT = (891, 529)
# A line of libwayland's trace (WAYLAND_DEBUG) of a request the program sent: "-> xdg_surface@20."
# up to libwayland 1.22, "{Default Queue}  -> xdg_surface#20." from 1.23 on. Its time stamp is
# milliseconds ("[1234567.890]") in libwayland 1.21 and 1.23 (Debian 12 and 13), the time of day
# ("[13:29:03.319142]") in 1.26 (unstable).
TRACE_TIME = r"^\[[\d.: ]+\]"
REQUEST = re.compile(TRACE_TIME + r"\s+(?:\{[^}]*\}\s+)?-> (\w+)[@#](\d+)\.(\w+)\((.*)\)$")


def changed_box(after, before):
    """The smallest rectangle holding every pixel that differs between two screenshots."""
    row_bytes = 3 * after.width
    left, top, right, bottom = after.width, None, -1, None
    for y in range(after.height):
        a = after.pixels[y * row_bytes:(y + 1) * row_bytes]
        b = before.pixels[y * row_bytes:(y + 1) * row_bytes]
        if a == b:
            continue
        top = y if top is None else top
        bottom = y
        first = next(i for i in range(0, row_bytes, 3) if a[i:i + 3] != b[i:i + 3]) // 3
        last = next(i for i in range(row_bytes - 3, -1, -3) if a[i:i + 3] != b[i:i + 3]) // 3
        left, right = min(left, first), max(right, last)
    if top is None:
        return None
    return left, top, right - left + 1, bottom - top + 1


def red(pixel):
    """Pure red, as the check buttons' captions are; the pink square's pink is not."""
    return pixel[0] > 200 and pixel[1] < 80 and pixel[2] < 80


def new_red_box(after, before, rows):
    """The box of the pixels of pure red ink in after that were not red in before, within rows,
    to a pixel or two: every second pixel of every second row is looked at."""
    xs, ys = [], []
    for y in range(rows[0], rows[1], 2):
        for x in range(0, after.width, 2):
            if red(after.pixel(x, y)) and not red(before.pixel(x, y)):
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1


def refine_origin(screen, estimate):
    """The exact top-left corner of a client area near estimate: where the decoration's grey gives
    way to the client's background, below the title bar and right of the left border."""
    ex, ey = estimate
    top = next((y for y in range(ey - 12, ey + 13)
                if screen.pixel(ex + 60, y - 1) == DECORATION_GREY
                and screen.pixel(ex + 60, y) != DECORATION_GREY), None)
    if top is None:
        raise Failure("no title bar above the client area near %s" % (estimate,))
    left = next((x for x in range(ex - 12, ex + 13)
                 if screen.pixel(x - 1, top + 60) == DECORATION_GREY
                 and screen.pixel(x, top + 60) != DECORATION_GREY), None)
    if left is None:
        raise Failure("no border left of the client area near %s" % (estimate,))
    return left, top


def at(screen, origin):
    """Whether a client area begins at origin, below a title bar and right of a border."""
    try:
        return refine_origin(screen, origin) == origin
    except Failure:
        return False


class Weston(rw.Session):
    """A session whose pointer and screenshots are those of the outer Xvfb, with weston on it."""

    def start_weston(self, xwayland):
        self.start_x(SCREEN)
        runtime = self.runtime.name
        os.chmod(runtime, 0o700)
        config = os.path.join(runtime, "weston.ini")
        with open(config, "w") as f:
            f.write("[core]\nidle-time=0\n[shell]\npanel-position=none\n"
                    "background-color=0xff303030\n")
        self.log = os.path.join(runtime, "weston.log")
        argv = ["weston", "--backend=x11-backend.so", "--use-pixman",
                "--width=%d" % OUTPUT[0], "--height=%d" % OUTPUT[1], "--socket=" + SOCKET,
                "--config=" + config, "--log=" + self.log]
        if xwayland:
            argv.append("--xwayland")
        self.spawn(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: os.path.exists(os.path.join(runtime, SOCKET)), "weston's socket")
        self.app_env = dict(self.env, WAYLAND_DISPLAY=SOCKET)
        if xwayland:
            found = wait_for(lambda: re.search(r"xserver listening on display (:\d+)",
                                               open(self.log).read()),
                             "weston's X server")
            self.app_env["DISPLAY"] = found.group(1)
            self.app_env["QT_QPA_PLATFORM"] = "xcb"
            print("weston's X display", found.group(1), flush=True)
        else:
            del self.app_env["DISPLAY"]
            self.app_env["QT_QPA_PLATFORM"] = "wayland"
        # The output's pixels are the screen's: weston's window fills it from its corner.
        check(re.search(r'"Weston Compositor[^\n]*%dx%d\+0\+0' % OUTPUT,
                        self.run(["xwininfo", "-root", "-tree"]).decode()),
              "weston's output fills the X screen")
        self.park()
        wait_for(lambda: self.screen().pixel(OUTPUT[0] // 2, OUTPUT[1] // 2) == GROUND,
                 "weston's desktop to be drawn")

    def start_program(self, program, trace=False):
        """trace: libwayland writes every message of the program's into program.log."""
        output = open(os.path.join(self.runtime.name, "program.log"), "w")
        env = dict(self.app_env, WAYLAND_DEBUG="client") if trace else self.app_env
        child = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL,
                                 stdout=output, stderr=subprocess.STDOUT)
        self.children.append(child)
        return child

    def inner(self, argv, check=True):
        return subprocess.run(argv, env=self.app_env, check=check, capture_output=True,
                              stdin=subprocess.DEVNULL).stdout

    # Under XWayland the windows are X windows of weston's X server.
    def park(self):
        """Weston's pointer to its output's top right corner, where no window is, and the X
        pointer out of weston's window."""
        self.xdo("mousemove", OUTPUT[0] - 5, 5, "sleep", 0.02, "mousemove", SCREEN[0] - 10, 5)

    def drag_by_title(self, grab, delta):
        """Weston's move follows the pointer in small steps only."""
        dx, dy = delta
        steps = max(1, max(abs(dx), abs(dy)) // 10)
        path = []
        for step in range(1, steps + 1):
            path += ["mousemove", grab[0] + dx * step // steps, grab[1] + dy * step // steps,
                     "sleep", 0.01]
        super().xdo("mousemove", *grab, "sleep", 0.1, "mousedown", 1, "sleep", 0.1, *path,
                    "sleep", 0.1, "mouseup", 1, "sleep", 0.1)
        self.park()

    def xdo(self, *args):
        if args and args[0] == "windowmove":
            # Weston's X window manager moves a window by its title bar only.
            window, x, y = args[-3:]
            (ox, oy), _ = self.origin(window)
            self.drag_by_title((ox + 300, oy - 12), (x - ox, y - oy))
            wait_for(lambda: self.origin(window)[0] != (ox, oy), "the window to move")
        else:
            super().xdo(*args)

    def visible_windows(self, title):
        out = self.inner(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                         check=False)
        return [int(w) for w in out.split()]

    def origin(self, window):
        info = self.inner(["xwininfo", "-id", str(window)]).decode()
        values = dict(line.strip().partition(":")[::2] for line in info.splitlines()
                      if ":" in line)
        values = {k.strip(): v.strip() for k, v in values.items()}
        return ((int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])),
                (int(values["Width"]), int(values["Height"])))

    def move_window(self, origin, to):
        """Drags a window of Qt's decorations by its title bar so that its client area begins at
        to. Weston now and then misses the press that starts a move: then the window is still
        where it was, and is dragged again."""
        grab = (origin[0] + 300, origin[1] - DECORATION[1] // 2)
        for attempt in range(3):
            self.drag_by_title(grab, (to[0] - origin[0], to[1] - origin[1]))
            screen = self.settled()
            if at(screen, to):
                return to
            if not at(screen, origin):
                break
        raise Failure("the window at %s did not move to %s by its title bar" % (origin, to))

    def toplevels(self):
        """The windows the program asked weston for, in the order it made them, as its trace
        shows them: each one's title and the parent it was given, "nil" or None if none."""
        made, live = [], {}
        with open(os.path.join(self.runtime.name, "program.log"), errors="replace") as log:
            for line in log:
                request = REQUEST.match(line.rstrip("\n"))
                if not request:
                    continue
                interface, number, name, arguments = request.groups()
                if interface == "xdg_surface" and name == "get_toplevel":
                    toplevel = {"title": None, "parent": None}
                    live[re.search(r"xdg_toplevel[@#](\d+)", arguments).group(1)] = toplevel
                    made.append(toplevel)
                elif interface != "xdg_toplevel" or number not in live:
                    continue
                elif name == "set_title":
                    live[number]["title"] = arguments.strip('"')
                elif name == "set_parent":
                    live[number]["parent"] = arguments
                elif name == "destroy":
                    del live[number]
        return made

    def dump_logs(self):
        for name in ("program.log", "weston.log"):
            path = os.path.join(self.runtime.name, name)
            if os.path.exists(path):
                print("----", name, file=sys.stderr)
                with open(path, errors="replace") as log:
                    lines = [line for line in log if not REQUEST.match(line.rstrip("\n"))
                             and not re.match(TRACE_TIME + " ", line)]
                print("".join(lines)[-3000:], file=sys.stderr)


def find_client(screen, client, size):
    """Where the client area client, a crop of size, lies on the screen whole and in front: the
    origin at which at least four rows in five are as they were (focus frames may have come or
    gone since, a button's looks changed), or None."""
    w, h = size
    row_bytes = 3 * w
    rows = [client[y * row_bytes:(y + 1) * row_bytes] for y in range(h)]
    for probe in (h // 4, h // 2, 3 * h // 4):
        for y in range(probe, screen.height - (h - probe) + 1):
            line = screen.pixels[3 * y * screen.width:3 * (y + 1) * screen.width]
            start = line.find(rows[probe])
            while start >= 0:
                x, top = start // 3, y - probe
                if start % 3 == 0 and x + w <= screen.width:
                    same = sum(screen.crop(x, top + row, w, 1) == rows[row] for row in range(h))
                    if same * 5 >= h * 4:
                        return x, top
                start = line.find(rows[probe], start + 1)
    return None


def still(s):
    """A screenshot once weston has done with what it shows: its fades of windows that leave the
    screen or come on it."""
    last = [s.screen()]

    def same():
        screen = s.settled()
        if screen.pixels == last[0].pixels:
            return screen
        last[0] = screen
        return None
    return wait_for(same, "the screen to stand still")


def press_keys(s, *keys):
    """Keys go to weston while the X pointer is in its window: there, at the output's top right
    corner, it stays while they are pressed."""
    s.xdo("mousemove", OUTPUT[0] - 5, 5, "sleep", 0.05)
    for key in keys:
        s.xdo("key", key, "sleep", 0.1)


def switch_by_f6(s, client, size, what):
    """F6 brings the program's other window, whose client area of size showed client when it was
    last in front, in front again, activated, wherever weston puts it; the next Tab then moves the
    focus in it. Returns its client area's origin."""
    press_keys(s, "F6")
    origin = wait_for(lambda: find_client(s.screen(), client, size),
                      "F6 to bring the %s window in front, whole" % what)
    shown = still(s)
    press_keys(s, "Tab")
    box = wait_for(lambda: changed_box(s.screen(), shown), "Tab to move the focus after F6")
    s.settled()
    box = changed_box(s.screen(), shown)
    check(origin[0] <= box[0] and origin[1] <= box[1]
          and box[0] + box[2] <= origin[0] + size[0] and box[1] + box[3] <= origin[1] + size[1],
          "Tab after F6 changes the %s window only (changed %s, the window's client area at %s)"
          % (what, box, origin))
    return origin


def fill_board(s, o1, wrong=None):
    """Every key gets its own character, but the key wrong gets its neighbour's."""
    for characters, _, _ in rw.ROWS:
        for character in characters:
            tile = "Ч" if character == wrong else character
            s.drag(o1, rw.tile_point(tile), o1, rw.slot_point(character))


def keyboards(screen, o1, o2):
    """Both windows' keys, as far as they are not under the other window: the first window's top
    rows and the second window's keyboard."""
    return (screen.crop(o1[0] + 72, o1[1] + 192, 721, 105),
            screen.crop(o2[0] + 72, o2[1] + 120, 721, 217))


def slot_crop(screen, o1, character):
    left, top = rw.key_place(character)
    return screen.crop(o1[0] + left, o1[1] + top + 5, rw.KEY, 41)


def message_right(s, origin, rect, channel, start):
    s.park()
    return rw.ink_extent(s.settled(), origin, rect, channel, start)[1]


def native(s, program):
    s.park()
    ground = s.settled()
    s.start_program(program, trace=True)
    frame = (FIRST_CLIENT[0] + DECORATION[0] + DECORATION[2],
             FIRST_CLIENT[1] + DECORATION[1] + DECORATION[3])

    def drawn():
        screen = s.screen()
        box = changed_box(screen, ground)
        if not box or box[2:] != frame:
            return None
        try:
            origin = refine_origin(screen, (box[0] + DECORATION[0], box[1] + DECORATION[1]))
        except Failure:
            return None
        return origin if rw.ink_extent(screen, origin, rw.CHECK1, 0)[0] > 50 else None
    o1 = wait_for(drawn, "the first window, a client area of 890x516 in its frame, to be drawn")
    print("ok: the first window has a client area of 890x516", flush=True)

    # Down to the bottom of the screen, where the second window's check button cannot come.
    o1 = s.move_window(o1, (DECORATION[0], OUTPUT[1] - FIRST_CLIENT[1] - DECORATION[3]))
    start = s.settled()
    message1 = (rw.MESSAGE1[0], rw.MESSAGE1[1], 540, 36)
    s.click(o1, rw.middle(rw.CHECK1))
    fail_right = wait_for(lambda: (lambda r: r if r > 0 else None)(
        message_right(s, o1, message1, 2, start)), "the message of a failed check")

    fill_board(s, o1)
    s.click(o1, rw.middle(rw.CHECK1))
    wait_for(lambda: rw.ink_extent(s.screen(), o1, rw.NEXT, 2)[0] > 30,
             "\"Далее\" to turn blue after a successful check")

    # "Далее" brings up the second window wherever weston puts it.
    s.park()
    before = s.settled()
    s.click(o1, rw.middle(rw.NEXT))
    s.park()
    caption = wait_for(lambda: new_red_box(s.screen(), before, (0, OUTPUT[1] - 120)),
                       "the second window's check button")
    cx = caption[0] + caption[2] // 2 - (rw.CHECK2[0] + rw.CHECK2[2] // 2)
    cy = caption[1] + caption[3] // 2 - (rw.CHECK2[1] + rw.CHECK2[3] // 2)
    o2 = refine_origin(s.screen(), (cx, cy))
    print("the second window's client area is at", o2, flush=True)

    # Side by side: the first at the top left, the second below and right of its keyboard, over
    # the first window's corner with "Далее", and raised by a click on its ground.
    o2 = s.move_window(o2, (700 + DECORATION[0], OUTPUT[1] - SECOND_CLIENT[1] - DECORATION[3]))
    o1 = s.move_window(o1, (DECORATION[0], DECORATION[1]))
    s.click(o2, (850, 20))
    s.park()
    start2 = s.settled()
    check(rw.ink_extent(start2, o2, rw.CHECK2, 0)[0] > 50
          and rw.ink_extent(start2, o1, rw.CHECK1, 0)[0] > 50
          and rw.ink_extent(start2, o1, rw.NEXT, 2)[0] < 10,
          "both windows side by side, the second in front, over \"Далее\"")

    # Each window a top-level of its own: the first, activated by a click on its title bar, comes
    # in front of the second, which stays on the screen beside it; then the second again.
    s.click(o1, (300, -DECORATION[1] // 2))
    s.park()
    wait_for(lambda: rw.ink_extent(s.screen(), o1, rw.NEXT, 2)[0] > 30,
             "the first window, activated, to come in front of the second, \"Далее\" shown")
    front_first = s.settled()
    check(rw.ink_extent(s.settled(), o2, rw.CHECK2, 0)[0] > 50,
          "the second window stays on the screen behind the first")
    s.click(o2, (850, 20))
    s.park()
    wait_for(lambda: s.screen().crop(o1[0], o1[1], *FIRST_CLIENT) == start2.crop(
        o1[0], o1[1], *FIRST_CLIENT), "the second window in front again, as before")
    print("ok: either window comes in front of the other when activated", flush=True)

    # F6 goes to the other window, which weston activates only as it comes on the screen: the
    # first comes in front where weston puts it, and keys act in it (Tab to the palette's first
    # tile, Space lifts it); then the second, and the first again, its tile still lifted, framed
    # after Tab has taken the focus on, until Esc puts it down. Each window goes back to its place
    # by its title bar.
    first_client = front_first.crop(o1[0], o1[1], *FIRST_CLIENT)
    second_client = start2.crop(o2[0], o2[1], *SECOND_CLIENT)

    def tile_a(screen, origin):
        """The palette's first tile, "А", and the frames around it."""
        return screen.crop(origin[0] + 26, origin[1] + 50, 34, 39)
    p1 = switch_by_f6(s, first_client, FIRST_CLIENT, "first")
    press_keys(s, "space")
    p2 = switch_by_f6(s, second_client, SECOND_CLIENT, "second")
    p1 = switch_by_f6(s, first_client, FIRST_CLIENT, "first")
    check(tile_a(s.settled(), p1) != tile_a(front_first, o1),
          "the tile lifted before F6 left the first window and F6 brought it back stays lifted")
    press_keys(s, "Escape")
    wait_for(lambda: tile_a(s.screen(), p1) == tile_a(front_first, o1),
             "Esc to put the lifted tile down, unframed")
    s.park()
    o1 = s.move_window(p1, o1)
    p2 = switch_by_f6(s, second_client, SECOND_CLIENT, "second")
    s.park()
    o2 = s.move_window(p2, o2)
    print("ok: F6 brings either window in front, activated, and the keys act in it", flush=True)
    seconds = [t for t in s.toplevels() if t["title"] == rw.SECOND_TITLE]
    check(seconds, "the trace shows the second window's toplevel")
    check(all(t["parent"] in (None, "nil") for t in seconds),
          "the second window is no child of the first (set_parent: %s)"
          % [t["parent"] for t in seconds])

    # Letters onto slots with the second window shown: the check fails, then passes again.
    fill_board(s, o1, wrong="Я")
    s.click(o1, rw.middle(rw.CHECK1))
    wait_for(lambda: message_right(s, o1, message1, 2, start) == fail_right,
             "the first window's check to fail with one wrong key, the second window shown")
    print("ok: a letter dropped on a slot with the second window shown, and a failed check",
          flush=True)
    s.drag(o1, rw.tile_point("Я"), o1, rw.slot_point("Я"))
    s.click(o1, rw.middle(rw.CHECK1))
    praise_right = wait_for(lambda: (lambda r: r if r > fail_right + 100 else None)(
        message_right(s, o1, message1, 2, start)), "the first window's praise")
    print("ok: the board mended with the second window shown, and the praise", flush=True)

    # Shapes: every key its finger's, but "К" the right hand's rhombus; then mended.
    message2 = (rw.MESSAGE2[0], rw.MESSAGE2[1], SECOND_CLIENT[0] - rw.MESSAGE2[0], 36)
    s.click(o2, rw.middle(rw.CHECK2))
    fail2 = wait_for(lambda: (lambda r: r if r > 0 else None)(
        message_right(s, o2, message2, 0, start2)), "the second window's failed check")
    for index, (_, _, characters) in enumerate(rw.SHAPES):
        for character in characters:
            s.drag(o2, rw.shape_point(4 if character == "К" else index), o2,
                   rw.target_point(character))
    s.park()
    marked = s.settled()
    for index, (code, colour, characters) in enumerate(rw.SHAPES):
        for character in characters:
            expected = rw.SHAPES[4][1] if character == "К" else colour
            left, top = rw.key_place(character, second=True)
            seen = marked.pixel(o2[0] + left + 24, o2[1] + top + 10)
            if not rw.close_to(seen, expected):
                raise Failure("the key %s shows %s, not the colour of its shape"
                              % (character, seen))
    print("ok: every key shows the colour of the shape dropped on it", flush=True)
    s.click(o2, rw.middle(rw.CHECK2))
    wait_for(lambda: message_right(s, o2, message2, 0, start2) == fail2,
             "the right shape of the wrong hand to fail the check")
    s.drag(o2, rw.shape_point(0), o2, rw.target_point("К"))
    s.click(o2, rw.middle(rw.CHECK2))
    wait_for(lambda: message_right(s, o2, message2, 0, start2) > fail2 + 40,
             "the praise of the second window")
    print("ok: the second window's check fails and then praises", flush=True)

    # Across the windows, through weston's drag and drop.
    s.park()
    start_across = s.settled()
    one_before = slot_crop(start_across, o1, "1")
    s.drag(o2, rw.shape_point(1), o1, rw.slot_point("1"))
    s.park()
    check(slot_crop(s.settled(), o1, "1") == one_before,
          "a shape of the second window dropped on a slot changes nothing")
    s.drag(o2, rw.letter_point("Ф"), (0, 0), (1200, 200))
    s.park()
    check(keyboards(s.settled(), o1, o2) == keyboards(start_across, o1, o2),
          "a letter released on the desktop outside the windows changes nothing")
    s.drag(o1, rw.tile_point("Ф"), o1, rw.slot_point("1"),
           before_release=("key", "Escape", "sleep", 0.05))
    s.park()
    check(slot_crop(s.settled(), o1, "1") == one_before,
          "Esc during a drag leaves the slot unchanged")
    s.drag(o2, rw.letter_point("Ф"), o1, rw.slot_point("1"))
    s.park()
    wait_for(lambda: slot_crop(s.screen(), o1, "1") != one_before,
             "the slot of \"1\" to take the letter of the second window")
    print("ok: a letter of the second window lands on a slot of the first", flush=True)
    s.click(o1, rw.middle(rw.CHECK1))
    wait_for(lambda: message_right(s, o1, message1, 2, start) < praise_right - 100,
             "the first window's check to fail with the letter from the second window")
    s.drag(o1, rw.tile_point("1"), o1, rw.slot_point("1"))
    s.park()
    wait_for(lambda: slot_crop(s.screen(), o1, "1") == one_before, "the slot of \"1\" to show 1")

    # Qt's title bar: minimise, then maximise and close, at the right end.
    s.click(o1, (FIRST_CLIENT[0] + DECORATION[2] - 63 - DECORATION[0], -DECORATION[1] // 2))
    s.park()
    wait_for(lambda: changed_box(s.screen(), ground) is None,
             "both windows to leave the screen with the first one minimised")
    print("ok: minimising the first window takes the second along", flush=True)


def xwayland(s, program):
    process = s.start_program(program)
    # Weston's window manager places the window after it is mapped: the play begins once the
    # window is drawn where the X server has it.
    first = s.window(rw.FIRST_TITLE)
    wait_for(lambda: rw.ink_extent(s.screen(), s.origin(first)[0], rw.CHECK1, 0)[0] > 50,
             "the first window to be drawn where the X server has it")
    first, o1 = rw.letter_task(s, process)
    second = rw.zone_task(s, first, o1)
    rw.across_windows(s, first, o1, second)


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in ("native", "xwayland"):
        print(__doc__, file=sys.stderr)
        return 2
    program, mode = os.path.abspath(sys.argv[1]), sys.argv[2]
    s = Weston(program)

    def interrupted(signum, frame):
        raise KeyboardInterrupt
    signal.signal(signal.SIGTERM, interrupted)
    try:
        s.start_weston(xwayland=mode == "xwayland")
        if mode == "native":
            native(s, program)
        else:
            xwayland(s, program)
        return 0
    except Failure as failure:
        print("FAIL:", failure, file=sys.stderr, flush=True)
        s.screenshot_failure("wayland_%s" % mode)
        s.dump_logs()
        return 1
    finally:
        s.stop()


if __name__ == "__main__":
    sys.exit(main())
