#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Klaviatura authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Starts Orca as its own command does, for a test that brings up a session of its own.

Orca will not start while any other process of the same user is called "orca", although each
test's Orca has a session bus and an accessibility bus of its own and meets no other. So this one
neither looks for other instances nor takes that name, and tests run side by side, or beside a
desktop's own Orca, do not stop one another.

Usage: run_orca.py ORCA-OPTIONS...
"""

import runpy
import shutil
import sys

command = runpy.run_path(shutil.which("orca"), run_name="orca_command")
main = command["main"]
main.__globals__["otherOrcas"] = lambda: []
main.__globals__["setProcessName"] = lambda name: False
sys.exit(main())
