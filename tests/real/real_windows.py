#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Klaviatura authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the built program as a pupil would, on a real X server with a real window manager.

Starts Xvfb on a free display and openbox on it, starts the program, finds its windows by their
titles and moves the X pointer and presses keys with xdotool. Everything it learns comes from
outside the program: window titles, places and sizes from the X server, and the pixels of
screenshots of the root window.

Usage: real_windows.py PROGRAM
"""

import ctypes
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

SCREEN = (1600, 1000)
POLL = 0.05

FIRST_TITLE = "Брумвела_Ксавенда"
SECOND_TITLE = "Задание 2"

# The keyboard, row by row from the top: the characters, the left of the first key, the top of the
# row in the first window. The second window draws it 72 pixels higher up. Keys are 49x49, 56 apart.
ROWS = [
    ("1234567890-+\\", 72, 192),
    ("ЙЦУКЕНГШЩЗХЪ", 96, 248),
    ("ФЫВАПРОЛДЖЭ", 128, 304),
    ("ЯЧСМИТЬБЮ.", 152, 360),
]
KEY = 49
PITCH = 56
SECOND_SHIFT = 72

# The first window's palette: the tiles' lines (top) and each tile's left edge, 27 pixels high.
TILE_LINES = [
    (56, "АБВГДЕЖЗИЙКЛМНОПРС",
     [32, 64, 96, 128, 160, 200, 232, 272, 304, 336, 368, 400, 432, 472, 504, 544, 584, 616]),
    (88, "ТУФХЦЧШЩЪЫЬЭЮЯ",
     [48, 80, 112, 144, 184, 216, 256, 288, 320, 352, 384, 416, 448, 488]),
    (120, "1234567890-.+\\",
     [32, 56, 80, 104, 128, 152, 176, 200, 224, 248, 280, 312, 336, 360]),
]

# First window: the check button, "Далее" and where the message begins.
CHECK1 = (168, 416, 521, 41)
NEXT = (752, 472, 121, 33)
MESSAGE1 = (136, 464)

# Second window: the shapes in palette order with their fill colours, the keys each one marks,
# the check button and where the message begins.
SHAPES = [
    ("ромбл", (0x80, 0xFF, 0xFF), "4КВС"),
    ("кругл", (0x00, 0xFF, 0x00), "12ЙЦФЯ"),
    ("квадл", (0xFF, 0x00, 0x80), "3УЫЧ"),
    ("треугл", (0x00, 0x80, 0xFF), "56ЕНАПМИ"),
    ("ромбп", (0xF8, 0x86, 0xFB), "9ЩЛБ"),
    ("кругп", (0xFF, 0xFF, 0x80), "-+\\ХЪЖЭ."),
    ("квадп", (0xFF, 0x80, 0x40), "0ЗДЮ"),
    ("треугп", (0xE4, 0xE2, 0x7E), "78ГШРОТЬ"),
]
PALETTE2 = (128, 40, 80, 57)  # left of the first shape, top, step, size
CHECK2 = (160, 344, 521, 41)
MESSAGE2 = (624, 400)


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)
    print("ok:", what, flush=True)


def key_place(character, second=False):
    """The top-left corner of the key of character, in client coordinates."""
    for characters, left, top in ROWS:
        column = characters.find(character)
        if column >= 0:
            return left + PITCH * column, top - (SECOND_SHIFT if second else 0)
    raise KeyError(character)


def tile_point(character):
    for top, characters, lefts in TILE_LINES:
        column = characters.find(character)
        if column >= 0:
            return lefts[column] + 7, top + 14
    raise KeyError(character)


def slot_point(character):
    """The middle of the character's slot, which leaves its key cap's top strip free."""
    left, top = key_place(character)
    return left + KEY // 2, top + 5 + 20


def target_point(character):
    """A point on the character's target that its letter leaves free: the key's top strip."""
    left, top = key_place(character, second=True)
    return left + KEY // 2, top + 7


def letter_point(character):
    left, top = key_place(character, second=True)
    return left + KEY // 2, top + 30


def shape_point(index):
    left, top, step, size = PALETTE2
    return left + step * index + size // 2, top + size // 2


def middle(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


# A function key, alone or the last of a combination such as alt+F4, as xdotool names it.
FUNCTION_KEY = re.compile(r"^((?:[A-Za-z_]+\+)*)(F(?:[1-9]|1[0-9]|2[0-4]))$")


def function_key_codes(display):
    """The key code of each function key that types it with no modifier held, on display.

    xdotool presses a key with the modifiers of the first entry of its key type's map that leads to
    the key's level, which need not be the entry of no modifier at all: the function keys' type in
    xkb-data 2.48 (Debian unstable) begins with "Alt: level 1", so `xdotool key F6` holds Alt round
    F6, and the program and the screen reader hear Alt+F6. A key code is pressed as it is."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte
    x11.XkbKeycodeToKeysym.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.c_int]
    x11.XkbKeycodeToKeysym.restype = ctypes.c_ulong
    connection = x11.XOpenDisplay(display.encode())
    if not connection:
        raise Failure("cannot open the display %s to read its function keys" % display)
    codes = {}
    try:
        for number in range(1, 25):
            name = "F%d" % number
            keysym = x11.XStringToKeysym(name.encode())
            code = x11.XKeysymToKeycode(connection, keysym)
            # Only a key whose first level, that of no modifier, is the function key.
            if code and x11.XkbKeycodeToKeysym(connection, code, 0, 0) == keysym:
                codes[name] = code
    finally:
        x11.XCloseDisplay(connection)
    return codes


def wait_for(predicate, what, timeout=15.0):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(POLL)


class Screen:
    """A screenshot of the whole root window."""

    def __init__(self, env):
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                              env=env, check=True, capture_output=True).stdout
        # P6 header: magic, width, height, maximum, each followed by one whitespace byte.
        fields = []
        pos = 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            start = pos
            while not data[pos:pos + 1].isspace():
                pos += 1
            fields.append(data[start:pos])
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[pos + 1:]

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])

    def crop(self, x, y, w, h):
        return b"".join(self.pixels[3 * ((y + row) * self.width + x):3 * ((y + row) * self.width + x + w)]
                        for row in range(h))


def dominant(pixel, channel):
    """How far one channel stands out above the other two: text in pure blue or red scores high."""
    others = [v for i, v in enumerate(pixel) if i != channel]
    return pixel[channel] - max(others)


def ink_extent(screen, origin, rect, channel, before=None):
    """The pixels of rect (client coordinates) whose colour is dominated by channel, and, if
    before is given, that were not so before: their count and their rightmost x relative to rect."""
    ox, oy = origin
    x0, y0, w, h = rect
    count = 0
    right = -1
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            if dominant(screen.pixel(ox + x, oy + y), channel) <= 120:
                continue
            if before is not None and dominant(before.pixel(ox + x, oy + y), channel) > 120:
                continue
            count += 1
            right = max(right, x - x0)
    return count, right


def close_to(a, b, tolerance=40):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


# What names a desktop's displays and buses: a session has those it starts itself, and no others.
DESKTOP_VARIABLES = ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                     "DBUS_STARTER_ADDRESS", "DBUS_STARTER_BUS_TYPE", "AT_SPI_BUS_ADDRESS")


class Session:
    """A desktop of the test's own: its display, window manager and runtime directory, and no
    D-Bus session bus unless the test starts one (screen_reader.start_session_bus)."""

    # The display whose function keys' codes were read, and the codes.
    function_keys = (None, {})

    def __init__(self, program):
        self.program = program
        self.children = []
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith("QT_") and k not in DESKTOP_VARIABLES}
        self.env["XDG_SESSION_TYPE"] = "x11"
        self.runtime = tempfile.TemporaryDirectory(prefix="real-windows-")
        self.env["XDG_RUNTIME_DIR"] = self.runtime.name

    def spawn(self, argv, **kwargs):
        child = subprocess.Popen(argv, env=self.env, stdin=subprocess.DEVNULL, **kwargs)
        self.children.append(child)
        return child

    def start_display(self):
        self.start_x()
        self.spawn(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: b"window id" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                                   check=False),
                 "openbox to manage the screen")

    def start_x(self, size=SCREEN):
        """Xvfb on a display it picks itself, which becomes the session's DISPLAY."""
        read_end, write_end = os.pipe()
        self.spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                    "%dx%dx24" % size, "-nolisten", "tcp", "-noreset"],
                   pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline:
                raise Failure("Xvfb did not report its display")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise Failure("Xvfb ended before it reported its display")
            number += chunk
        os.close(read_end)
        self.env["DISPLAY"] = ":" + number.decode().strip()
        print("display", self.env["DISPLAY"], flush=True)

    def run(self, argv, check=True):
        return subprocess.run(argv, env=self.env, check=check, capture_output=True,
                              stdin=subprocess.DEVNULL).stdout

    def xdo(self, *args):
        """xdotool with args; a function key it is to press goes by its key code (see
        function_key_codes), which the session reads from its display once."""
        args = [str(a) for a in args]
        if any(FUNCTION_KEY.match(a) for a in args):
            display = self.env["DISPLAY"]
            if self.function_keys[0] != display:
                self.function_keys = (display, function_key_codes(display))
            codes = self.function_keys[1]

            def by_code(arg):
                key = FUNCTION_KEY.match(arg)
                if not key or key.group(2) not in codes:
                    return arg
                return key.group(1) + str(codes[key.group(2)])
            args = [by_code(a) for a in args]
        self.run(["xdotool", *args])

    def visible_windows(self, title):
        out = self.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title], check=False)
        return [int(w) for w in out.split()]

    def window(self, title):
        return wait_for(lambda: self.visible_windows(title), "the window " + title)[0]

    def origin(self, window):
        """The screen position of the window's client area, its size."""
        info = self.run(["xwininfo", "-id", str(window)]).decode()
        values = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return ((int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])),
                (int(values["Width"]), int(values["Height"])))

    def screen(self):
        return Screen(self.env)

    def park(self):
        """Moves the pointer off the program's windows so that no hover look or tooltip shows."""
        self.xdo("mousemove", SCREEN[0] - 5, SCREEN[1] - 5)

    def settled(self):
        """A screenshot after the program has had time to answer what was just sent. Used only
        where nothing is expected to change, so there is nothing to poll for."""
        self.run(["xdotool", "sleep", "0.4"])
        return self.screen()

    def drag(self, origin_from, point_from, origin_to, point_to, before_release=()):
        (fx, fy), (tx, ty) = origin_from, origin_to
        x0, y0 = fx + point_from[0], fy + point_from[1]
        x1, y1 = tx + point_to[0], ty + point_to[1]
        self.xdo("mousemove", x0, y0, "sleep", 0.02, "mousedown", 1, "sleep", 0.02,
                 "mousemove", (x0 + x1) // 2, (y0 + y1) // 2, "sleep", 0.02,
                 "mousemove", x1 + 1, y1, "sleep", 0.02, "mousemove", x1, y1, "sleep", 0.02,
                 *before_release, "mouseup", 1, "sleep", 0.02)

    def click(self, origin, point):
        self.xdo("mousemove", origin[0] + point[0], origin[1] + point[1], "sleep", 0.02,
                 "click", 1)

    def screenshot_failure(self, name):
        """Keeps the whole screen as it was when a check failed, as NAME_failure.png in TMPDIR (or
        /tmp), and says where; a screen that cannot be taken any more is passed over."""
        try:
            path = os.path.join(os.environ.get("TMPDIR", "/tmp"), name + "_failure.png")
            subprocess.run(["import", "-window", "root", path], env=self.env, timeout=10)
            print("screenshot of the failure:", path, file=sys.stderr)
        except Exception:
            pass

    def stop(self):
        for child in reversed(self.children):
            if child.poll() is None:
                child.terminate()
        for child in reversed(self.children):
            try:
                child.wait(timeout=5)
            except subprocess.TimeoutExpired:
                child.kill()
                child.wait()
        self.runtime.cleanup()


def letter_task(s, program):
    first = s.window(FIRST_TITLE)
    o1, size1 = s.origin(first)
    check(size1 == (890, 516), "the first window has a client area of 890x516, got %dx%d" % size1)
    check(not s.visible_windows(SECOND_TITLE), "only the first window is shown at start")
    wait_for(lambda: ink_extent(s.screen(), o1, CHECK1, 0)[0] > 50, "the first window to be drawn")
    s.park()
    start = s.settled()
    check(ink_extent(start, o1, NEXT, 2)[0] == 0, "\"Далее\" starts greyed out")

    # An untouched board fails the check.
    s.click(o1, middle(CHECK1))
    message_rect = (MESSAGE1[0], MESSAGE1[1], 600, 36)
    failed = wait_for(lambda: (lambda sc: sc if ink_extent(sc, o1, message_rect, 2, start)[0] > 30
                               else None)(s.screen()), "the message of a failed check")
    fail_ink, fail_right = ink_extent(failed, o1, message_rect, 2, start)
    check(ink_extent(failed, o1, NEXT, 2)[0] == 0, "a failed check leaves \"Далее\" greyed out")

    # Every key but "Я" gets its own character; "Я" gets "Ч". The check fails.
    for characters, _, _ in ROWS:
        for character in characters:
            tile = "Ч" if character == "Я" else character
            s.drag(o1, tile_point(tile), o1, slot_point(character))
    s.click(o1, middle(CHECK1))
    s.park()
    one_wrong = s.settled()
    check(ink_extent(one_wrong, o1, NEXT, 2)[0] == 0, "one wrong key keeps \"Далее\" greyed out")
    check(ink_extent(one_wrong, o1, message_rect, 2, start)[1] == fail_right,
          "one wrong key gets the same message as the untouched board")

    # Esc in the middle of a drag: the slot stays as it was.
    slot = key_place("Я")
    slot_rect = (slot[0], slot[1] + 5, KEY, 41)
    before_esc = one_wrong.crop(o1[0] + slot_rect[0], o1[1] + slot_rect[1], KEY, 41)
    s.drag(o1, tile_point("Я"), o1, slot_point("Я"), before_release=("key", "Escape", "sleep", 0.05))
    s.park()
    after_esc = s.settled()
    check(after_esc.crop(o1[0] + slot_rect[0], o1[1] + slot_rect[1], KEY, 41) == before_esc,
          "Esc during a drag leaves the slot unchanged")

    # The same drag without Esc puts "Я" on its key, and the board is solved.
    s.drag(o1, tile_point("Я"), o1, slot_point("Я"))
    s.park()
    wait_for(lambda: s.screen().crop(o1[0] + slot_rect[0], o1[1] + slot_rect[1], KEY, 41)
             != before_esc, "the slot of \"Я\" to change after a drop")
    s.click(o1, middle(CHECK1))
    s.park()
    solved = wait_for(lambda: (lambda sc: sc if ink_extent(sc, o1, NEXT, 2)[0] > 30 else None)(
        s.screen()), "\"Далее\" to turn blue after a successful check")
    praise_ink, praise_right = ink_extent(solved, o1, message_rect, 2, start)
    check(praise_right > fail_right + 100,
          "the praise is longer than the failure message (%d px against %d px)"
          % (praise_right + 1, fail_right + 1))
    return first, o1


def zone_task(s, first, o1):
    s.click(o1, middle(NEXT))
    second = s.window(SECOND_TITLE)
    o2, size2 = s.origin(second)
    check(size2 == (891, 529), "\"Далее\" shows the second window, client area 891x529")
    check(s.visible_windows(FIRST_TITLE) == [first], "the first window stays shown")
    wait_for(lambda: ink_extent(s.screen(), o2, CHECK2, 0)[0] > 50, "the second window to be drawn")
    s.park()
    start = s.settled()
    message_rect = (MESSAGE2[0], MESSAGE2[1], size2[0] - MESSAGE2[0], 36)

    s.click(o2, middle(CHECK2))
    s.park()
    failed = wait_for(lambda: (lambda sc: sc if ink_extent(sc, o2, message_rect, 0, start)[0] > 30
                               else None)(s.screen()), "the message of a failed check")
    fail_ink, fail_right = ink_extent(failed, o2, message_rect, 0, start)

    # Every key gets its finger's shape, but "К" gets the right hand's rhombus.
    for index, (_, _, characters) in enumerate(SHAPES):
        for character in characters:
            shape = 4 if character == "К" else index
            s.drag(o2, shape_point(shape), o2, target_point(character))
    s.park()
    marked = s.settled()
    for index, (code, colour, characters) in enumerate(SHAPES):
        for character in characters:
            expected = SHAPES[4][1] if character == "К" else colour
            left, top = key_place(character, second=True)
            seen = marked.pixel(o2[0] + left + 24, o2[1] + top + 10)
            check(close_to(seen, expected), "the key %s shows the colour of %s, %s"
                  % (character, SHAPES[4][0] if character == "К" else code, seen))
    s.click(o2, middle(CHECK2))
    s.park()
    again = s.settled()
    check(ink_extent(again, o2, message_rect, 0, start)[1] == fail_right,
          "the right shape of the wrong hand fails the check")

    # A shape released over a letter is refused.
    k_rect = key_place("К", second=True) + (KEY, KEY)
    k_before = again.crop(o2[0] + k_rect[0], o2[1] + k_rect[1], KEY, KEY)
    s.drag(o2, shape_point(0), o2, letter_point("К"))
    s.park()
    check(s.settled().crop(o2[0] + k_rect[0], o2[1] + k_rect[1], KEY, KEY) == k_before,
          "a shape released over a key's letter leaves the key as it was")

    s.drag(o2, shape_point(0), o2, target_point("К"))
    s.park()
    wait_for(lambda: close_to(s.screen().pixel(o2[0] + k_rect[0] + 24, o2[1] + k_rect[1] + 10),
                              SHAPES[0][1]), "the key К to show the left hand's rhombus")
    s.click(o2, middle(CHECK2))
    s.park()
    praised = wait_for(lambda: (lambda sc: sc if ink_extent(sc, o2, message_rect, 0, start)[1]
                                > fail_right + 40 else None)(s.screen()),
                       "the praise of the second window")
    praise_right = ink_extent(praised, o2, message_rect, 0, start)[1]
    check(praise_right > fail_right + 40, "the praise reaches further right than the failure "
          "message (%d px against %d px)" % (praise_right + 1, fail_right + 1))
    return second


def across_windows(s, first, o1, second):
    # The second window moves aside, below and to the right of the first window's keyboard.
    s.xdo("windowmove", "--sync", second, 700, 420)
    o2 = wait_for(lambda: (lambda o: o if o[0] >= 700 else None)(s.origin(second)[0]),
                  "the second window to move")
    s.park()
    start = s.settled()
    message_rect = (MESSAGE1[0], MESSAGE1[1], 600, 36)
    praise_right = ink_extent(start, o1, message_rect, 2)[1]
    slot = key_place("1")
    slot_rect = (o1[0] + slot[0], o1[1] + slot[1] + 5, KEY, 41)
    slot_before = start.crop(*slot_rect)

    # A shape is not a label: the slot refuses it.
    s.drag(o2, shape_point(1), o1, slot_point("1"))
    s.park()
    check(s.settled().crop(*slot_rect) == slot_before,
          "a shape of the second window dropped on a slot changes nothing")

    # A letter is: "Ж" lands on the "1" key, and the letter board no longer holds.
    s.drag(o2, letter_point("Ж"), o1, slot_point("1"))
    s.park()
    wait_for(lambda: s.screen().crop(*slot_rect) != slot_before,
             "the slot of \"1\" to take the letter of the second window")
    s.click(o1, middle(CHECK1))
    s.park()
    shot = wait_for(lambda: (lambda sc: sc if ink_extent(sc, o1, message_rect, 2)[1]
                             < praise_right - 100 else None)(s.screen()),
                    "the first window's check to fail")
    check(ink_extent(shot, o1, NEXT, 2)[0] > 30, "\"Далее\" stays enabled after a failed check")

    # Back to "1", so that the board is whole again.
    s.drag(o1, tile_point("1"), o1, slot_point("1"))
    s.park()
    wait_for(lambda: s.screen().crop(*slot_rect) == slot_before, "the slot of \"1\" to show 1 again")
    return o2


def close_and_reopen(s, first, o1, second, o2):
    # The first window overlaps the second one's left part; the second comes to the front first.
    s.xdo("windowactivate", "--sync", second)
    s.park()
    before = s.settled()
    keyboard = (72, 120, 793 - 72, 337 - 120)  # the second window's keys, client coordinates
    kx, ky, kw, kh = keyboard
    keys_before = before.crop(o2[0] + kx, o2[1] + ky, kw, kh)

    s.xdo("windowactivate", "--sync", second)
    s.xdo("key", "--clearmodifiers", "alt+F4")
    wait_for(lambda: not s.visible_windows(SECOND_TITLE), "the second window to close")
    check(s.visible_windows(FIRST_TITLE) == [first], "closing the second window keeps the first")

    s.click(o1, middle(NEXT))
    second = s.window(SECOND_TITLE)
    o2, _ = s.origin(second)
    s.park()
    wait_for(lambda: s.screen().crop(o2[0] + kx, o2[1] + ky, kw, kh) == keys_before,
             "the reopened second window to show its keys as they were left", timeout=5)
    print("ok: the second window comes back with its keys as they were left", flush=True)
    return second


def minimise_both(s, first, second):
    s.xdo("windowminimize", "--sync", first)
    wait_for(lambda: not s.visible_windows(SECOND_TITLE) and not s.visible_windows(FIRST_TITLE),
             "both windows to leave the screen with the first one minimised")
    print("ok: minimising the first window takes the second along", flush=True)
    s.xdo("windowactivate", "--sync", first)
    wait_for(lambda: s.visible_windows(FIRST_TITLE) and s.visible_windows(SECOND_TITLE),
             "both windows back with the first one restored")
    print("ok: restoring the first window brings the second back", flush=True)


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    program = os.path.abspath(sys.argv[1])
    s = Session(program)

    def interrupted(signum, frame):
        raise KeyboardInterrupt
    signal.signal(signal.SIGTERM, interrupted)
    try:
        s.start_display()
        process = s.spawn([program])
        first, o1 = letter_task(s, process)
        second = zone_task(s, first, o1)
        o2 = across_windows(s, first, o1, second)
        second = close_and_reopen(s, first, o1, second, o2)
        minimise_both(s, first, second)

        s.xdo("windowactivate", "--sync", first)
        s.xdo("key", "--clearmodifiers", "alt+F4")
        try:
            code = process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            raise Failure("the program is still running after its first window was closed")
        check(code == 0, "closing the first window ends the program (exit code %d)" % code)
        return 0
    except Failure as failure:
        print("FAIL:", failure, file=sys.stderr, flush=True)
        s.screenshot_failure("real_windows")
        return 1
    finally:
        s.stop()


if __name__ == "__main__":
    sys.exit(main())
