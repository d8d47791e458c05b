#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Klaviatura authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Watches the built program's system calls while a pupil plays the letter task through to the
second window, on a real X server with no D-Bus session bus: the program writes, creates, renames
and removes no file, starts no other program (no message bus of its own, whether or not
dbus-launch is installed), and the only sockets it opens are local ones to the display. It opens
no network socket at all. Then it is started once more with a home and a runtime directory that
do not exist, and closed: it creates neither, but where Qt's own start makes the runtime
directory (Qt 6.4, looking there for a sandbox's flatpak-info whatever the program asks).

Usage: files_and_sockets.py PROGRAM
"""

import os
import re
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # leaves the source tree as it was
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import real_windows as rw  # noqa: E402

WATCHED = ("execve,open,openat,creat,mkdir,mkdirat,rmdir,unlink,unlinkat,rename,renameat,"
           "renameat2,link,linkat,symlink,symlinkat,truncate,socket,connect,bind,listen")

CALL = re.compile(r"^(\d+) (\w+)\((.*)\) = (-?\d+|\?)")
WRITING = re.compile(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC")
# Devices a library may open for reading and writing without it being a file of the program's.
DEVICES = ("/dev/null", "/dev/shm/", "/dev/dri/", "/dev/urandom")


def faults(trace):
    """What in the trace the program must not do. Its first call is its own start; any other
    program it runs, or tries to run (the D-Bus library looking for dbus-launch to start a bus,
    say), is a fault, found or not."""
    calls = [m.groups() for m in map(CALL.match, trace.splitlines()) if m]
    found = []
    for pid, name, args, result in calls[1:]:
        if name == "execve":
            found.append("runs %s" % args.split(",")[0])
            continue
        if result.startswith("-"):
            continue
        if name in ("open", "openat", "creat"):
            path = re.search(r'"([^"]*)"', args)
            path = path.group(1) if path else "?"
            if (name == "creat" or WRITING.search(args)) and not path.startswith(DEVICES):
                found.append("%s %s" % (name, args))
        elif name in ("mkdir", "mkdirat", "rmdir", "unlink", "unlinkat", "rename", "renameat",
                      "renameat2", "link", "linkat", "symlink", "symlinkat", "truncate",
                      "bind", "listen"):
            found.append("%s %s" % (name, args))
        elif name == "socket" and not args.startswith("AF_UNIX"):
            found.append("socket %s" % args)
        elif name == "connect":
            path = re.search(r'sun_path=@?"([^"]*)"', args)
            if not path or not re.match(r"/tmp/\.X11-unix/X\d+$", path.group(1)):
                found.append("connect %s" % args)
    return found


def start_and_close(s, program, env):
    """The program started with this environment until its first window shows, then closed as a
    pupil closes it."""
    process = subprocess.Popen(program, env=env, stdin=subprocess.DEVNULL)
    try:
        first = s.window(rw.FIRST_TITLE)
        s.xdo("windowactivate", "--sync", first)
        s.xdo("key", "--clearmodifiers", "alt+F4")
        code = process.wait(timeout=20)
        rw.check(code == 0, "the program ends when its first window closes (exit code %d)" % code)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def qt_made(trace, path):
    """Whether each mkdir of the path in a trace taken with stacks (strace -k) was made by Qt's
    platform start-up, asking QStandardPaths for the runtime directory."""
    blocks = re.split(r"\n(?=\S)", trace)
    made = [block for block in blocks if re.match(r'mkdir(at)?\(.*"%s"' % re.escape(path), block)
            and " = 0" in block.splitlines()[0]]
    return all("QStandardPaths" in block and "createPlatformIntegration" in block
               for block in made)


def missing_directories(s, program):
    """Started with a home and a runtime directory that do not exist, the program creates
    neither, and writes nothing into them."""
    place = tempfile.mkdtemp(prefix="klaviatura-missing-")
    home, runtime = os.path.join(place, "home"), os.path.join(place, "runtime")
    trace = os.path.join(place, "trace")
    try:
        env = dict(s.env, HOME=home, XDG_RUNTIME_DIR=runtime)
        start_and_close(s, ["strace", "-k", "-qq", "-o", trace, "-e", "trace=mkdir,mkdirat,execve",
                            program], env)
        rw.check(not os.path.exists(home), "no home directory made where there was none")
        with open(trace, encoding="utf-8", errors="replace") as f:
            text = f.read()
        rw.check("runs" not in " ".join(faults(text)), "no other program started")
        rw.check(qt_made(text, runtime),
                 "no runtime directory made where there was none, but by Qt's own start-up")
        if os.path.isdir(runtime):
            left = os.listdir(runtime)
            rw.check(not left, "nothing written into the runtime directory: %r" % left)
    finally:
        subprocess.run(["rm", "-rf", place], check=False)


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    program = os.path.abspath(sys.argv[1])
    s = rw.Session(program)
    trace_file = tempfile.NamedTemporaryFile(prefix="klaviatura-trace-", delete=False)
    trace_file.close()
    try:
        s.start_display()
        process = s.spawn(["strace", "-f", "-qq", "-s", "256", "-o", trace_file.name,
                           "-e", "trace=" + WATCHED, program])
        first, _ = rw.letter_task(s, process)
        s.xdo("windowactivate", "--sync", first)
        s.xdo("key", "--clearmodifiers", "alt+F4")
        try:
            code = process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            raise rw.Failure("the traced program, or what it started, still runs 20 s after its "
                             "window closed") from None
        rw.check(code == 0, "the program ends when its first window closes (exit code %d)" % code)

        with open(trace_file.name, encoding="utf-8", errors="replace") as trace:
            text = trace.read()
        rw.check("klaviatura" in text and "connect(" in text,
                 "the trace holds the program's own calls")
        found = faults(text)
        for fault in dict.fromkeys(found):
            print("not the program's to do:", fault, file=sys.stderr)
        rw.check(not found, "no file written, created or removed, no program started, no "
                 "socket but the display's")
        missing_directories(s, program)
        return 0
    except rw.Failure as failure:
        print("FAIL:", failure, file=sys.stderr, flush=True)
        return 1
    finally:
        s.stop()
        os.unlink(trace_file.name)


if __name__ == "__main__":
    sys.exit(main())
