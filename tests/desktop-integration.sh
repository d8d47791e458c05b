#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Klaviatura authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the program as the desktop meets it, in one of two ways:
#
#   desktop-integration.sh install <build directory> <id>   cmake --install into a scratch prefix
#   desktop-integration.sh package <build directory> <id>   the Debian package CPack builds
#
# Either way the tree must hold the program, a desktop entry and AppStream metainfo named <id>
# that pass Debian's validators, and the application icon in the hicolor theme.
set -euo pipefail
export LC_ALL=C.UTF-8

mode=$1 build=$2 id=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The tree under a prefix such as /usr.
check_tree() {
    local prefix=$1
    local entry=$prefix/share/applications/$id.desktop
    local metainfo=$prefix/share/metainfo/$id.metainfo.xml
    local theme=$prefix/share/icons/hicolor

    [[ -x $prefix/bin/klaviatura ]] || fail "no program at $prefix/bin/klaviatura"

    [[ -f $entry ]] || fail "no desktop entry $entry"
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
    grep -qx "Exec=klaviatura" "$entry" || fail "the desktop entry does not start klaviatura"
    grep -qx "Icon=$id" "$entry" || fail "the desktop entry does not name the icon $id"
    grep -Eq '^Categories=(.*;)?Education;' "$entry" || fail "the desktop entry is not in Education"
    for key in Name Comment; do
        grep -qP "^$key=.*\\p{Cyrillic}" "$entry" || fail "the desktop entry's $key is not Russian"
    done

    [[ -f $metainfo ]] || fail "no AppStream metainfo $metainfo"
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"
    grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
        || fail "the metainfo does not launch $id.desktop"
    appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli rejects the tree $prefix"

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

case $mode in
install)
    cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
    check_tree "$scratch/prefix"
    ;;
package)
    cpack -G DEB -B "$scratch/out" --config "$build/CPackConfig.cmake" >/dev/null
    debs=("$scratch"/out/*.deb)
    [[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "cpack made no single package: ${debs[*]}"
    deb=${debs[0]}

    [[ $(dpkg-deb -f "$deb" Package) == klaviatura ]] || fail "the package is not named klaviatura"
    [[ $(dpkg-deb -f "$deb" Section) == education ]] || fail "the package is not in education"
    depends=$(dpkg-deb -f "$deb" Depends)
    for needed in libqt6widgets6 qt6-qpa-plugins fonts-cantarell fonts-liberation2; do
        pattern="(^|[ ,])$needed([ ,(]|\$)"
        [[ $depends =~ $pattern ]] || fail "the package does not depend on $needed: $depends"
    done

    # Everything belongs to root, and no one else may write into what the package installs.
    dpkg-deb -c "$deb" | awk '$2 != "root/root" || ($1 ~ /^d/ && $1 != "drwxr-xr-x") { print; bad = 1 }
        END { exit bad }' || fail "the package's files have the wrong owners or modes"

    dpkg-deb -x "$deb" "$scratch/root"
    [[ $(find "$scratch/root" -mindepth 1 -maxdepth 1) == "$scratch/root/usr" ]] \
        || fail "the package installs outside /usr"
    check_tree "$scratch/root/usr"
    [[ $(file -b "$scratch/root/usr/bin/klaviatura") == *", stripped"* ]] \
        || fail "the packaged program keeps its debugging symbols"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
echo "the $mode tree of $id passes"
