#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Klaviatura authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the licensing of the source tree given as the one argument.

`reuse lint` must pass, and debian/copyright, which goes into the Debian package, must say for
every file what the file's own SPDX header (or .reuse/dep5) says: the same licence and the same
copyright holders. In debian/copyright the last Files stanza that matches a file is the one that
holds, and `*` matches across directories.
"""

import re
import subprocess
import sys
from pathlib import Path


# Spelt in two parts, or reuse would read this very line as this file's copyright.
COPYRIGHT_TAG = "^SPDX-" + "FileCopyrightText: "


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def paragraphs(text):
    """The deb822 paragraphs of a control file, as dicts of field to value (continuations
    joined with newlines)."""
    result = []
    for block in re.split(r"\n\s*\n", text.strip()):
        fields = {}
        name = None
        for line in block.splitlines():
            if line.startswith((" ", "\t")) and name:
                fields[name] += "\n" + line.strip()
            else:
                name, _, value = line.partition(":")
                fields[name] = value.strip()
        result.append(fields)
    return result


def dep5_pattern(glob):
    return re.compile("".join(
        ".*" if c == "*" else "." if c == "?" else re.escape(c) for c in glob) + r"\Z")


def stanzas(copyright_text):
    """(patterns, licence, copyright holders) of each Files stanza, in order."""
    result = []
    for fields in paragraphs(copyright_text):
        if "Files" not in fields:
            continue
        if "License" not in fields or "Copyright" not in fields:
            fail(f"debian/copyright: the stanza for {fields['Files']} lacks License or Copyright")
        patterns = [dep5_pattern(glob) for glob in fields["Files"].split()]
        licence = fields["License"].splitlines()[0].strip()
        holders = {line.strip() for line in fields["Copyright"].splitlines() if line.strip()}
        result.append((patterns, licence, holders))
    return result


def reuse_files(source):
    """File name to (licence expressions, copyright texts) as reuse finds them."""
    spdx = subprocess.run(["reuse", "--root", str(source), "spdx"], check=True,
                          capture_output=True, text=True).stdout
    files = {}
    for block in spdx.split("\n\n"):
        name = re.search(r"^FileName: \./(.*)$", block, re.M)
        if not name:
            continue
        licences = set(re.findall(r"^LicenseInfoInFile: (.*)$", block, re.M))
        text = re.search(r"^FileCopyrightText: <text>(.*?)</text>", block, re.M | re.S)
        holders = {re.sub(COPYRIGHT_TAG, "", line).strip()
                   for line in (text.group(1).splitlines() if text else []) if line.strip()}
        files[name.group(1)] = (licences, holders)
    return files


def main():
    source = Path(sys.argv[1])

    lint = subprocess.run(["reuse", "--root", str(source), "lint"], capture_output=True, text=True)
    if lint.returncode != 0:
        print(lint.stdout, lint.stderr, sep="\n")
        fail("reuse lint finds files without licence or copyright")

    files = reuse_files(source)
    if not files:
        fail("reuse found no files")
    copyright_stanzas = stanzas((source / "debian/copyright").read_text(encoding="utf-8"))
    defined = {fields["License"].splitlines()[0].strip()
               for fields in paragraphs((source / "debian/copyright").read_text(encoding="utf-8"))
               if "License" in fields and "Files" not in fields}

    wrong = []
    for name, (licences, holders) in sorted(files.items()):
        matching = [s for s in copyright_stanzas if any(p.match(name) for p in s[0])]
        if not matching:
            wrong.append(f"{name}: in no Files stanza of debian/copyright")
            continue
        _, licence, stanza_holders = matching[-1]
        if licences != {licence}:
            wrong.append(f"{name}: {' and '.join(sorted(licences))} in the file, "
                         f"{licence} in debian/copyright")
        if not holders <= stanza_holders:
            wrong.append(f"{name}: copyright {sorted(holders - stanza_holders)} "
                         "missing from debian/copyright")
        if licence not in defined:
            wrong.append(f"{name}: debian/copyright has no License paragraph for {licence}")
    if wrong:
        fail("debian/copyright and the files disagree:\n  " + "\n  ".join(wrong))
    print(f"reuse lint passes; debian/copyright matches all {len(files)} files")


if __name__ == "__main__":
    main()
