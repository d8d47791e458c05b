#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Klaviatura authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Watches the built program's system calls while a pupil plays the letter task through to the
second window, on a real X server: the program writes, creates, renames and removes no file, and
the only sockets it opens are local ones to the display (and to the desktop's message bus, where
one is running). It opens no network socket at all.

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
    """What in the trace the program must not do; children that run other programs (the D-Bus
    library looking for a bus to start, say) are not the program."""
    calls = [m.groups() for m in map(CALL.match, trace.splitlines()) if m]
    program = {pid for pid, name, args, result in calls
               if name == "execve" and result == "0" and "klaviatura" in args.split(",")[0]}
    others = {pid for pid, name, args, result in calls if name == "execve" and pid not in program}
    found = []
    for pid, name, args, result in calls:
        if pid in others or result.startswith("-"):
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
            if not path or not re.match(r"/tmp/\.X11-unix/X\d+$|.*/bus$|.*dbus", path.group(1)):
                found.append("connect %s" % args)
    return found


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
        code = process.wait(timeout=20)
        rw.check(code == 0, "the program ends when its first window closes (exit code %d)" % code)

        with open(trace_file.name, encoding="utf-8", errors="replace") as trace:
            text = trace.read()
        rw.check("klaviatura" in text and "connect(" in text,
                 "the trace holds the program's own calls")
        found = faults(text)
        for fault in found:
            print("not the program's to do:", fault, file=sys.stderr)
        rw.check(not found, "no file written, created or removed, no socket but the display's")
        return 0
    except rw.Failure as failure:
        print("FAIL:", failure, file=sys.stderr, flush=True)
        return 1
    finally:
        s.stop()
        os.unlink(trace_file.name)


if __name__ == "__main__":
    sys.exit(main())
