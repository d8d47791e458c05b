#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Klaviatura authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the licensing of the source tree given as the one argument.

The files judged are the project's own: those git knows in a git checkout (tracked, or new and not
ignored), and elsewhere (a release tarball, an unpacked Debian source) every file of the tree but
what .gitignore names, such as the build folders. `reuse lint` must pass on them, and debian/copyright, which goes into the Debian package, must say for
every file what the file's own SPDX header (or .reuse/dep5) says: the same licence and the same
copyright holders. In debian/copyright the last Files stanza that matches a file is the one that
holds, and `*` matches across directories.
"""

import fnmatch
import os
import re
import shutil
import subprocess
import sys
import tempfile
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


def ignored(name, is_dir, patterns):
    """Whether a path relative to the top of the tree matches one of .gitignore's patterns, read
    as git reads the simple ones this project writes: a leading / ties a pattern to the top, a
    trailing / to folders, and any other pattern matches a name at any depth."""
    for pattern in patterns:
        folders_only = pattern.endswith("/")
        pattern = pattern.rstrip("/")
        if folders_only and not is_dir:
            continue
        if pattern.startswith("/") or "/" in pattern:
            if fnmatch.fnmatchcase(name, pattern.lstrip("/")):
                return True
        elif fnmatch.fnmatchcase(os.path.basename(name), pattern):
            return True
    return False


def project_files(source):
    """The paths, relative to the source tree, of the files that are the project's."""
    inside = subprocess.run(["git", "-C", str(source), "rev-parse", "--show-prefix"],
                            capture_output=True, text=True) if shutil.which("git") else None
    if inside and inside.returncode == 0 and inside.stdout.strip() == "":
        listed = subprocess.run(["git", "-C", str(source), "ls-files", "-z", "--cached",
                                 "--others", "--exclude-standard"],
                                check=True, capture_output=True, text=True).stdout
        return sorted(name for name in set(listed.split("\0")) if (source / name).is_file())
    ignore = source / ".gitignore"
    patterns = [line.strip() for line in ignore.read_text(encoding="utf-8").splitlines()
                if line.strip() and not line.startswith("#")] if ignore.exists() else []
    patterns.append("/.git/")
    files = []
    for top, folders, names in os.walk(source):
        here = os.path.relpath(top, source)
        here = "" if here == "." else here + "/"
        folders[:] = [f for f in folders if not ignored(here + f, True, patterns)]
        files += [here + n for n in names if not ignored(here + n, False, patterns)]
    return sorted(files)


def copy_of(source, names, into):
    """The files, copied into a folder as a tree of their own."""
    for name in names:
        target = into / name
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(source / name, target, follow_symlinks=False)
    return into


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
    with tempfile.TemporaryDirectory(prefix="klaviatura-licensing-") as place:
        judge(copy_of(Path(sys.argv[1]), project_files(Path(sys.argv[1])), Path(place)))


def judge(source):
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
