#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Klaviatura authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Installs the Windows build from its setup program into a Wine prefix of its own, plays it as a
pupil would on an Xvfb of its own under openbox, and uninstalls it.

The prefix sees only Wine's own faces: fontconfig, through which Wine would register every face of
this machine as one of Windows', is given a configuration that names none, and the test checks
that none came through, so that the program draws with what it carries, as on a pupil's Windows.
Both exercises are played to the praise with the X pointer (the play of real_windows.py), then
F6 and a click on each window are judged by which window the window manager holds in front.

Then the MSI, where one is given, is installed silently for all users as Group Policy installs it,
started to its first window and uninstalled.

Usage: windows.py SETUP.exe [PACKAGE.msi] [--screenshots DIR]
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import real_windows as rw  # noqa: E402
from real_windows import check, wait_for, Failure  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
NO_FONTS = os.path.join(HERE, "..", "..", "windows", "no-fonts.conf")
INSTALLED = ("Program Files", "Klaviatura")
START_MENU = ("ProgramData", "Microsoft", "Windows", "Start Menu", "Programs", "Клавиатура.lnk")
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Klaviatura"
# Faces this machine has that Wine would take from fontconfig; Wine's own are none of them.
HOST_FACES = ("Cantarell", "Liberation", "DejaVu", "Noto")


class WineSession(rw.Session):
    """The test's desktop, with a Wine prefix and wineserver of its own."""

    def __init__(self, setup):
        super().__init__(setup)
        self.prefix = tempfile.mkdtemp(prefix="klaviatura-wine-", dir="/var/tmp")
        self.env.update(WINEPREFIX=self.prefix, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d",
                        FONTCONFIG_FILE=os.path.abspath(NO_FONTS))
        self.server = False

    def drive_c(self, *parts):
        return os.path.join(self.prefix, "drive_c", *parts)

    def start_wine(self):
        subprocess.run(["wineserver", "-p"], env=self.env, check=True)
        self.server = True
        # The first program of a new wineserver hands its output on to Wine's own processes,
        # which keep it open for as long as they run: nothing of it is read.
        subprocess.run(["wineboot", "--init"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)

    def wine(self, *argv, timeout=120):
        return subprocess.run(["wine", *argv], env=self.env, capture_output=True,
                              stdin=subprocess.DEVNULL, timeout=timeout)

    def stop(self):
        super().stop()
        if self.server:
            subprocess.run(["wineserver", "-k"], env=self.env, check=False)
            subprocess.run(["wineserver", "-w"], env=self.env, check=False, timeout=30)
        shutil.rmtree(self.prefix, ignore_errors=True)


def only_wines_faces(s):
    external = s.wine("reg", "query", r"HKCU\Software\Wine\Fonts\External Fonts").stdout
    system = s.wine("reg", "query", r"HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts").stdout
    listed = (external + system).decode("utf-8", "replace")
    check(not any(face in listed for face in HOST_FACES),
          "the prefix lists none of this machine's faces")
    fonts = os.listdir(s.drive_c("windows", "Fonts"))
    check(not any(face.lower() in name.lower() for face in HOST_FACES for name in fonts),
          "the prefix's Fonts folder holds none of this machine's faces")


def install(s, setup):
    result = s.wine(setup, "/S")
    check(result.returncode == 0, "the setup program ends with 0 when run with /S (got %d)"
          % result.returncode)
    folder = s.drive_c(*INSTALLED)
    for name in ("klaviatura.exe", "Qt6Core.dll", "Qt6Gui.dll", "Qt6Widgets.dll",
                 os.path.join("platforms", "qwindows.dll"), "uninstall.exe",
                 os.path.join("licences", "GPL-3.0-or-later.txt"),
                 os.path.join("licences", "Cantarell.txt"), os.path.join("licences", "Liberation.txt")):
        check(os.path.isfile(os.path.join(folder, name)), "installed for all users: " + name)
    faces = os.listdir(os.path.join(folder, "fonts"))
    check(any(f.startswith("Cantarell") for f in faces)
          and any(f.startswith("LiberationSans") for f in faces), "the faces beside the program")
    check(os.path.isfile(s.drive_c(*START_MENU)), "the Start menu's entry «Клавиатура»")
    listed = s.wine("reg", "query", UNINSTALL_KEY, "/v", "DisplayName").stdout.decode("utf-8", "replace")
    check("DisplayName" in listed, "the program is listed among the installed programs")
    return os.path.join(folder, "klaviatura.exe")


def front(s, first, second):
    """Which of the two windows the window manager holds in front of the other."""
    out = s.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"]).decode()
    order = [int(w, 16) for w in out.split("#", 1)[-1].replace(",", " ").split()]
    ranks = {w: i for i, w in enumerate(order)}
    if first not in ranks or second not in ranks:
        return None
    return first if ranks[first] > ranks[second] else second


def fronts(s, first, o1, second, o2):
    # The second window moved so that the two overlap, and each keeps a part of its own: the
    # first its top left corner, the second its bottom right one, both plain background.
    s.xdo("windowmove", "--sync", second, o1[0] + 400, o1[1] + 250)
    o2 = wait_for(lambda: (lambda o: o if o[0] >= o1[0] + 390 else None)(s.origin(second)[0]),
                  "the second window to move")
    s.click(o1, (40, 20))
    wait_for(lambda: front(s, first, second) == first,
             "the first window to come in front after a click on it", timeout=5)
    check(True, "a click on the first window brings it in front of the second")
    s.click(o2, (860, 500))
    wait_for(lambda: front(s, first, second) == second,
             "the second window to come in front after a click on it", timeout=5)
    check(True, "a click on the second window brings it in front of the first")
    s.xdo("key", "F6")
    wait_for(lambda: front(s, first, second) == first, "F6 to bring the first window in front",
             timeout=5)
    check(True, "F6 in the second window brings the first one in front")
    s.xdo("key", "F6")
    wait_for(lambda: front(s, first, second) == second, "F6 to bring the second window in front",
             timeout=5)
    check(True, "F6 in the first window brings the second one in front")


def shoot(s, window, path):
    subprocess.run(["import", "-window", str(window), path], env=s.env, check=True, timeout=20)
    print("screenshot:", path, flush=True)


def uninstall(s):
    folder = s.drive_c(*INSTALLED)
    # The uninstaller copies itself away and runs from there: what it took away is waited for.
    s.wine(os.path.join(folder, "uninstall.exe"), "/S")
    wait_for(lambda: not os.path.exists(os.path.join(folder, "klaviatura.exe"))
             and not os.path.exists(s.drive_c(*START_MENU)), "the uninstaller to end", timeout=60)
    wait_for(lambda: not os.path.exists(folder), "the program's folder to go", timeout=30)
    check(True, "the uninstaller takes the program's folder and the Start menu's entry away")
    listed = s.wine("reg", "query", UNINSTALL_KEY)
    check(listed.returncode != 0, "the program is no longer listed among the installed programs")


def msi(s, package):
    folder = s.drive_c(*INSTALLED)
    package = s.run(["winepath", "-w", package]).decode().strip()
    result = s.wine("msiexec", "/i", package, "/qn")
    check(result.returncode == 0, "msiexec installs the MSI silently (got %d)" % result.returncode)
    for name in ("klaviatura.exe", "Qt6Widgets.dll", os.path.join("platforms", "qwindows.dll"),
                 os.path.join("licences", "Cantarell.txt")):
        check(os.path.isfile(os.path.join(folder, name)), "the MSI installs " + name)
    process = s.spawn(["wine", os.path.join(folder, "klaviatura.exe")],
                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    first = s.window(rw.FIRST_TITLE)
    check(True, "the program installed from the MSI shows its first window")
    s.xdo("windowactivate", "--sync", first)
    s.xdo("key", "--clearmodifiers", "alt+F4")
    check(process.wait(timeout=15) == 0, "and ends with 0 when it is closed")
    result = s.wine("msiexec", "/x", package, "/qn")
    check(result.returncode == 0 and not os.path.exists(os.path.join(folder, "klaviatura.exe")),
          "msiexec uninstalls it silently")


def main():
    args = sys.argv[1:]
    shots = None
    if "--screenshots" in args:
        i = args.index("--screenshots")
        shots = os.path.abspath(args[i + 1])
        del args[i:i + 2]
    if len(args) not in (1, 2):
        print(__doc__, file=sys.stderr)
        return 2
    setup = os.path.abspath(args[0])
    package = os.path.abspath(args[1]) if len(args) == 2 else None
    s = WineSession(setup)

    def interrupted(signum, frame):
        raise KeyboardInterrupt
    signal.signal(signal.SIGTERM, interrupted)
    try:
        s.start_display()
        s.start_wine()
        only_wines_faces(s)
        program = install(s, setup)
        process = s.spawn(["wine", program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        first, o1 = rw.letter_task(s, process)
        if shots:
            shoot(s, first, os.path.join(shots, "wine-first-window.png"))
        second = rw.zone_task(s, first, o1)
        o2 = s.origin(second)[0]
        if shots:
            shoot(s, second, os.path.join(shots, "wine-second-window.png"))
        fronts(s, first, o1, second, o2)

        s.xdo("windowactivate", "--sync", first)
        s.xdo("key", "--clearmodifiers", "alt+F4")
        try:
            code = process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            raise Failure("the program is still running after its first window was closed")
        check(code == 0, "closing the first window ends the program (exit code %d)" % code)
        uninstall(s)
        if package:
            msi(s, package)
        return 0
    except Failure as failure:
        print("FAIL:", failure, file=sys.stderr, flush=True)
        s.screenshot_failure("windows")
        return 1
    finally:
        s.stop()


if __name__ == "__main__":
    sys.exit(main())
