#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Klaviatura authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the program as the desktop meets it, in one of two ways:
#
#   desktop-integration.sh install <build directory> <id>    cmake --install into a scratch prefix
#   desktop-integration.sh package <source directory> <id>   the Debian package that
#       dpkg-buildpackage builds from a copy of the source tree, checked by lintian and blhc and
#       unpacked into a scratch root; then, as root, installed for its autopkgtest (debian/tests)
#
# Either way the tree must hold the program, its manual pages, a desktop entry and AppStream
# metainfo named <id> that pass Debian's validators and read in English and in Russian, and the
# application icon in the hicolor theme.
set -euo pipefail
export LC_ALL=C.UTF-8

mode=$1 dir=$2 id=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# What a desktop in an English and in a Russian session reads from the desktop entry and the
# metainfo, looked up as GLib and AppStream look up translations. Debian's Python has GLib's
# bindings.
check_languages() {
    /usr/bin/python3 - "$1" "$2" <<'EOF'
import re
import sys
import xml.etree.ElementTree as ET

from gi.repository import GLib

entry, metainfo = sys.argv[1:]
cyrillic = re.compile("[\u0400-\u04ff]")
wrong = []

desktop = GLib.KeyFile()
desktop.load_from_file(entry, GLib.KeyFileFlags.KEEP_TRANSLATIONS)
group = "Desktop Entry"
for key in ("Name", "GenericName", "Comment", "Keywords"):
    for locale, russian in (("C", False), ("en_GB.UTF-8", False), ("ru_RU.UTF-8", True),
                            ("ru_UA.UTF-8", True)):
        text = desktop.get_locale_string(group, key, locale)
        if bool(cyrillic.search(text)) != russian:
            wrong.append(f"the desktop entry's {key} in {locale} is {text!r}")
for locale, name in (("C", "Klaviatura"), ("ru_RU.UTF-8", "Клавиатура")):
    if desktop.get_locale_string(group, "Name", locale) != name:
        wrong.append(f"a menu in {locale} does not show {name}")

lang = "{http://www.w3.org/XML/1998/namespace}lang"
component = ET.parse(metainfo).getroot()
for tag in ("name", "summary"):
    texts = {element.get(lang): element.text for element in component.findall(tag)}
    if set(texts) != {None, "ru"}:
        wrong.append(f"the metainfo's {tag} is in {sorted(map(str, texts))}, not English and ru")
    elif cyrillic.search(texts[None]) or not cyrillic.search(texts["ru"]):
        wrong.append(f"the metainfo's {tag}s are {texts}")
names = {element.get(lang): element.text for element in component.findall("name")}
if names != {None: desktop.get_locale_string(group, "Name", "C"),
             "ru": desktop.get_locale_string(group, "Name", "ru_RU.UTF-8")}:
    wrong.append(f"the metainfo's names {names} are not the desktop entry's")
# Every paragraph and list item of the description in English and in Russian.
for tag in ("p", "ul/li"):
    elements = component.findall(f"description/{tag}")
    english = [e for e in elements if e.get(lang) is None]
    russian = [e for e in elements if e.get(lang) == "ru"]
    if not english or len(english) != len(russian) or len(elements) != 2 * len(english):
        wrong.append(f"the description has {len(english)} English and {len(russian)} Russian {tag}")
    if any(not cyrillic.search("".join(e.itertext())) for e in russian):
        wrong.append(f"a Russian {tag} of the description is not in Russian")

# The program's texts are all in Russian, and a software centre shows how much of a language is there.
languages = {e.text: e.get("percentage") for e in component.findall("languages/lang")}
if languages != {"ru": "100"}:
    wrong.append(f"the metainfo's languages are {languages}, not Russian at 100 %")

if wrong:
    print("FAIL: " + "\n  ".join(wrong), file=sys.stderr)
    sys.exit(1)
EOF
}

# The tree under a prefix such as /usr.
check_tree() {
    local prefix=$1
    local entry=$prefix/share/applications/$id.desktop
    local metainfo=$prefix/share/metainfo/$id.metainfo.xml
    local theme=$prefix/share/icons/hicolor

    [[ -x $prefix/bin/klaviatura ]] || fail "no program at $prefix/bin/klaviatura"
    local page
    for page in "$prefix"/share/man/{,ru/}man1/klaviatura.1; do
        [[ -f $page || -f $page.gz ]] || fail "no manual page $page"
    done

    [[ -f $entry ]] || fail "no desktop entry $entry"
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
    grep -qx "Exec=klaviatura" "$entry" || fail "the desktop entry does not start klaviatura"
    grep -qx "Icon=$id" "$entry" || fail "the desktop entry does not name the icon $id"
    grep -Eq '^Categories=(.*;)?Education;' "$entry" || fail "the desktop entry is not in Education"

    [[ -f $metainfo ]] || fail "no AppStream metainfo $metainfo"
    # Clean means not a single note, pedantic ones included, but for what AppStream 1.0 asks of
    # the metainfo that it cannot give: a home page, which the program has none of (said the way
    # AppStream allows, lowering that note), and the developer in the form that AppStream 0.16 of
    # Debian 12 does not read (it knows only developer_name).
    local issues overrides=()
    if appstreamcli validate --no-net --override=url-homepage-missing=pedantic "$metainfo" \
        >/dev/null 2>&1; then
        overrides=(--override=url-homepage-missing=pedantic)
    fi
    issues=$(appstreamcli validate --pedantic --no-net "${overrides[@]}" "$metainfo") \
        || fail "appstreamcli rejects $metainfo: $issues"
    ! grep -E '^[EWIP]: ' <<<"$issues" \
        | grep -Ev ': (url-homepage-missing|developer-name-tag-deprecated|developer-info-missing)$' \
        || fail "appstreamcli has notes on $metainfo"
    grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
        || fail "the metainfo does not launch $id.desktop"
    grep -q "<project_license>GPL-3.0-or-later</project_license>" "$metainfo" \
        || fail "the metainfo names no project licence"
    appstreamcli validate-tree --no-net "${overrides[@]}" "$prefix" || fail "appstreamcli rejects the tree $prefix"
    check_languages "$entry" "$metainfo" || fail "the desktop entry or metainfo misreads a language"

    grep -q '<svg' "$theme/scalable/apps/$id.svg" || fail "no scalable icon"
    # The sizes desktops look for; the build may add more, and every one must be what it says.
    for size in 16 32 48 64 128 256; do
        [[ -f $theme/${size}x${size}/apps/$id.png ]] || fail "no ${size}×${size} icon"
    done
    local icon size description
    for icon in "$theme"/*x*/apps/"$id".png; do
        size=$(basename "$(dirname "$(dirname "$icon")")")
        description=$(file -b "$icon")
        [[ $description == "PNG image data, ${size%x*} x ${size#*x}, 8-bit/color RGBA"* ]] \
            || fail "$icon is $description"
    done
}

# The source tree as it would be handed out: in a git checkout what git tracks or would track,
# elsewhere everything but build directories.
copy_source() {
    local source=$1 copy=$2
    mkdir -p "$copy"
    if git -C "$source" rev-parse --show-toplevel >/dev/null 2>&1; then
        git -C "$source" ls-files -z --cached --others --exclude-standard \
            | while IFS= read -r -d '' file; do
                [[ -e $source/$file ]] && printf '%s\0' "$file"
            done | tar -C "$source" --null -T - -cf - | tar -C "$copy" -xf -
    else
        tar -C "$source" --exclude=./.git --exclude='./build*' --exclude='./obj-*' -cf - . \
            | tar -C "$copy" -xf -
    fi
}

# One version everywhere: the package's, the latest release in the metainfo, the manual pages'
# and the one CMake builds; the release date is the changelog's.
check_versions() {
    local source=$1 version date
    version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
    date=$(date -u -d "$(dpkg-parsechangelog -l "$source/debian/changelog" -S Date)" +%F)
    local release
    release=$(grep -m1 -o '<release [^>]*>' "$source/data/$id.metainfo.xml")
    [[ $release == *"version=\"${version%-*}\""* && $release == *"date=\"$date\""* ]] \
        || fail "the metainfo's latest release $release is not the changelog's $version of $date"
    grep -Eq "^project\\(klaviatura VERSION ${version%-*}[ )]" "$source/CMakeLists.txt" \
        || fail "CMake does not build version ${version%-*}"
    # The build needs the CMake that the project asks for.
    local minimum
    minimum=$(grep -Po '^cmake_minimum_required\(VERSION \K[0-9.]+' "$source/CMakeLists.txt")
    grep -Eq "^ +cmake \(>= ${minimum//./\\.}\),\$" "$source/debian/control" \
        || fail "the package does not build-depend on the CMake $minimum that CMakeLists.txt needs"
    local page
    for page in "$source"/data/man/*.1; do
        grep -q "^\\.TH KLAVIATURA 1 [0-9-]* \"klaviatura ${version%-*}\"" "$page" \
            || fail "$page is not the manual of version ${version%-*}"
    done
}

case $mode in
install)
    cmake --install "$dir" --prefix "$scratch/prefix" >/dev/null
    check_tree "$scratch/prefix"
    ;;
package)
    check_versions "$dir"
    # The package is built as Debian builds it, without its tests, which the suite runs anyway.
    copy_source "$dir" "$scratch/klaviatura"
    # Each compiler call is logged whole beside its progress line, as blhc reads them.
    (cd "$scratch/klaviatura" \
        && DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" DEB_BUILD_PROFILES=nocheck \
            MAKEFLAGS=--output-sync=target dpkg-buildpackage -b -us -uc >"$scratch/build.log" 2>&1) \
        || { tail -n 40 "$scratch/build.log"; fail "dpkg-buildpackage fails"; }
    deb=$(printf '%s\n' "$scratch"/klaviatura_*_"$(dpkg --print-architecture)".deb)
    [[ -f $deb ]] || fail "dpkg-buildpackage made no package: $(ls "$scratch")"

    # Everything compiled, what the build generates included, gets the package's build flags.
    blhc --bindnow "$scratch/build.log" || fail "blhc finds calls without the package's build flags"
    # A school machine holds it beside other typing tutors.
    installed_size=$(dpkg-deb -f "$deb" Installed-Size)
    ((installed_size < 3072)) || fail "the package takes $installed_size KiB installed, not under 3 MiB"

    # Every note lintian has is shown; errors and warnings fail, and so do the notes on
    # hardening and on sections the program does not need.
    lintian_status=0
    lintian --display-info --pedantic --fail-on error,warning "$deb" >"$scratch/lintian" \
        || lintian_status=$?
    cat "$scratch/lintian"
    [[ -s $scratch/lintian ]] || echo "lintian: no error, warning, note or pedantic note"
    [[ $lintian_status -eq 0 ]] || fail "lintian finds errors or warnings"
    ! grep -E ' (hardening-no-[a-z-]+|binary-has-unneeded-section) ' "$scratch/lintian" \
        || fail "the program is built without hardening or keeps unneeded sections"

    [[ $(dpkg-deb -f "$deb" Package) == klaviatura ]] || fail "the package is not named klaviatura"
    [[ $(dpkg-deb -f "$deb" Section) == education ]] || fail "the package is not in education"
    depends=$(dpkg-deb -f "$deb" Depends)
    # The Qt libraries come from the shared libraries' dependencies; the platform plugins and the
    # fonts the windows are set in must be named, the same fonts as the install step brings for the
    # program (its first list; the tests' and the Windows build's come after it).
    fonts=$(sed -n '/^packages=(/,/^)/p' "$dir/scripts/install-deps" | grep -v '^ *#' |
        grep -o '\bfonts-[a-z0-9.+-]*' | sort -u)
    [[ -n $fonts ]] || fail "the install step names no font package"
    for needed in libqt6widgets6 qt6-qpa-plugins; do
        pattern="(^|[ ,])$needed([ ,(]|\$)"
        [[ $depends =~ $pattern ]] || fail "the package does not depend on $needed: $depends"
    done
    [[ $(grep -o '\bfonts-[a-z0-9.+-]*' <<<"$depends" | sort -u) == "$fonts" ]] \
        || fail "the package's fonts are not the install step's ($(echo $fonts)): $depends"
    # The program names the package to install for a face it misses: one of these.
    for named in $(grep -ho '"fonts-[a-z0-9.+-]*"' "$dir"/{core,pictures,widgets,drag,letters,zones,shell}/*.cpp | tr -d '"' | sort -u); do
        grep -qx -- "$named" <<<"$fonts" || fail "the program asks for $named, the package lacks it"
    done
    # X comes first, and a desktop with Wayland alone needs Qt's Wayland plugin.
    pattern='(^|[ ,])qt6-wayland([ ,(]|$)'
    [[ $(dpkg-deb -f "$deb" Recommends) =~ $pattern ]] \
        || fail "the package does not recommend qt6-wayland"
    # The widget tests that the package build runs unless told nocheck look for the same fonts
    # (a font the build itself draws in is needed either way).
    build_depends=$(sed -n '/^Build-Depends:/,/^[^ ]/{/^Build-Depends:/p;/^ /p}' \
        "$dir/debian/control" | tr -s ' \n,' ' ')
    for needed in $fonts; do
        [[ $build_depends == *" $needed <!nocheck> "* || $build_depends == *" $needed "* ]] \
            || fail "the package's tests do not build-depend on $needed: $build_depends"
    done

    # Everything belongs to root, and no one else may write into what the package installs.
    dpkg-deb -c "$deb" | awk '$2 != "root/root" || ($1 ~ /^d/ && $1 != "drwxr-xr-x") { print; bad = 1 }
        END { exit bad }' || fail "the package's files have the wrong owners or modes"

    dpkg -x "$deb" "$scratch/root"
    [[ $(find "$scratch/root" -mindepth 1 -maxdepth 1) == "$scratch/root/usr" ]] \
        || fail "the package installs outside /usr"
    # Exactly these files, nothing more and nothing less (with the lintian override the build adds
    # where this AppStream warns of the missing home page).
    lintian_override=""
    validation=$(appstreamcli validate --no-net "$dir/data/$id.metainfo.xml" 2>&1 || true)
    [[ $validation != *url-homepage-missing* ]] \
        || lintian_override=usr/share/lintian/overrides/klaviatura
    expected=$(grep -v "^$" <<EOF | sort
usr/bin/klaviatura
usr/share/applications/$id.desktop
usr/share/doc/klaviatura/changelog.gz
usr/share/doc/klaviatura/copyright
$(for size in 16 22 24 32 48 64 128 256; do
    echo "usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
done)
usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/man/man1/klaviatura.1.gz
usr/share/man/ru/man1/klaviatura.1.gz
usr/share/metainfo/$id.metainfo.xml
$lintian_override
EOF
    )
    actual=$(cd "$scratch/root" && find . ! -type d | sed 's|^\./||' | sort)
    [[ $actual == "$expected" ]] \
        || fail "the package's files are not the expected ones:"$'\n'"$(diff <(echo "$expected") \
            <(echo "$actual"))"
    check_tree "$scratch/root/usr"
    [[ $(file -b "$scratch/root/usr/bin/klaviatura") == *", stripped"* ]] \
        || fail "the packaged program keeps its debugging symbols"
    cmp -s "$dir/debian/copyright" "$scratch/root/usr/share/doc/klaviatura/copyright" \
        || fail "the package does not carry debian/copyright"

    # The package's own test (debian/tests) as Debian's CI runs it: the package installed on this
    # machine, and autopkgtest with its null testbed, this machine, running the real-window tests
    # against /usr/bin/klaviatura. That takes root, and a machine where klaviatura is not installed
    # already; one run at a time installs it, and the package is purged again at the end.
    if [[ $(id -u) -ne 0 ]]; then
        echo "SKIP: the package's autopkgtest installs it, which takes root"
        exit 77
    fi
    mkdir -p /run/lock
    exec {lock}>/run/lock/klaviatura-package-test.lock
    flock "$lock"
    if dpkg-query -W -f='${Status}' klaviatura 2>/dev/null | grep -q ' installed$'; then
        echo "SKIP: klaviatura is installed on this machine, and its autopkgtest would replace it"
        exit 77
    fi
    trap 'dpkg --purge klaviatura >/dev/null 2>&1; rm -rf "$scratch"' EXIT
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        -o DPkg::Lock::Timeout=300 "$deb" </dev/null >"$scratch/install.log" 2>&1 \
        || { cat "$scratch/install.log"; fail "the package does not install"; }
    copy_source "$dir" "$scratch/source"
    autopkgtest_status=0
    autopkgtest --no-built-binaries --summary-file "$scratch/autopkgtest.summary" \
        "$scratch/source/" -- null >"$scratch/autopkgtest.log" 2>&1 || autopkgtest_status=$?
    cat "$scratch/autopkgtest.summary"
    [[ -s $scratch/autopkgtest.summary ]] || fail "autopkgtest ran no test"
    [[ $autopkgtest_status -eq 0 ]] \
        || { tail -n 80 "$scratch/autopkgtest.log"; fail "the package's autopkgtest fails"; }
    ! grep -v ' PASS$' "$scratch/autopkgtest.summary" || fail "not every autopkgtest passes"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
echo "the $mode tree of $id passes"
