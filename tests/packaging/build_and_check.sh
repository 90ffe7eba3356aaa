#!/usr/bin/env bash
# Builds the Debian package the way the README does (a release build, then
# cpack), and checks it as Debian would: lintian, the catalog data with
# appstreamcli (validate, and compose as a software catalog would), the
# launcher with desktop-file-validate, and the fields and files a user
# relies on.
# Usage: build_and_check.sh SOURCE_DIR WORK_DIR   (leaves WORK_DIR/velmora.deb)
set -euo pipefail
src=$1
work=$2
build=$work/release
fail() { echo "FAIL: $*" >&2; exit 1; }
quiet() { # Runs a command and shows its output only when it fails.
    local log
    log=$(mktemp)
    "$@" >"$log" 2>&1 || { cat "$log" >&2; rm -f "$log"; fail "$*"; }
    rm -f "$log"
}

mkdir -p "$work"
quiet cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DVELMORA_WERROR=ON
quiet cmake --build "$build" -j "$(nproc)"
rm -f "$build"/velmora_*.deb
(cd "$build" && quiet cpack -G DEB)
debs=("$build"/velmora_*_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single package: ${debs[*]}"
cp "${debs[0]}" "$work/velmora.deb"
deb=$work/velmora.deb

echo "lintian ${debs[0]##*/}:"
lintian --fail-on error,warning --info --display-info --show-overrides "$deb" ||
    fail "lintian found errors or warnings"

root=$work/root
rm -rf "$root"
dpkg-deb -x "$deb" "$root"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.Velmora.metainfo.xml"
launcher=$root/usr/share/applications/org.example.Velmora.desktop
desktop-file-validate "$launcher"
# File managers offer it for folders, and hand it the folder.
grep -qx 'MimeType=inode/directory;' "$launcher" || fail "the launcher takes no folder"
grep -qx 'Exec=velmora %f' "$launcher" || fail "the launcher does not pass the folder"
# A software catalog keeps an application only with an icon of 64 px or more.
rm -rf "$work/catalog"
appstreamcli compose --no-net --origin=velmora --result-root="$work/catalog" "$root" >/dev/null
catalog=$(zcat "$work/catalog/usr/share/swcatalog/xml/velmora.xml.gz")
grep -q '<id>org.example.Velmora</id>' <<<"$catalog" || fail "the catalog dropped the application"
grep -q '<icon type="cached" width="64" height="64">' <<<"$catalog" || fail "the catalog has no 64 px icon"

field() { dpkg-deb -f "$deb" "$1"; }
version=$(field Version)
for font in fonts-dejavu-core fonts-dejavu-extra; do
    field Depends | grep -Eq "(^|, )$font(,|$| )" || fail "Depends lacks $font: $(field Depends)"
done
[[ "$(field Maintainer)" =~ ^[^\<]*[A-Za-z][^\<]*\ \<[^@]+@[^\>]+\>$ ]] ||
    fail "Maintainer has no name: $(field Maintainer)"

# One version everywhere: the package, its changelog and the catalog's latest
# release.
doc=$root/usr/share/doc/velmora
changelog_version=$(zcat "$doc/changelog.gz" | sed -n '1s/^velmora (\([^)]*\)).*/\1/p')
[ "$changelog_version" = "$version" ] || fail "changelog is at $changelog_version, package $version"
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' \
    "$root/usr/share/metainfo/org.example.Velmora.metainfo.xml" | head -n 1)
[ "$release" = "$version" ] || fail "metainfo's latest release is $release, package $version"

# The licence text in the copyright file is the LICENSE file's.
grep '^ ' "$doc/copyright" | sed 's/^ //; s/^\.$//' >"$work/licence"
grep -v '^MIT License$' "$src/LICENSE" | sed -n '/^Permission /,$p' | diff - "$work/licence" ||
    fail "copyright's licence text differs from LICENSE"

# Every icon the art program drew is installed, in the folder of its size.
for icon in "$src"/art/icons/velmora-*.png; do
    size=${icon##*-}
    size=${size%.png}
    installed=$root/usr/share/icons/hicolor/${size}x$size/apps/org.example.Velmora.png
    cmp -s "$icon" "$installed" || fail "icon ${icon##*/} not installed as $installed"
    [ "$(identify -format '%wx%h' "$installed")" = "${size}x$size" ] || fail "$installed is not $size px"
done
if [ -f "$src/art/icons/velmora.svg" ]; then
    cmp -s "$src/art/icons/velmora.svg" "$root/usr/share/icons/hicolor/scalable/apps/org.example.Velmora.svg" ||
        fail "scalable icon not installed"
fi
# The console program, its manual page, which renders without a warning, and
# its bash completion.
cli=$root/usr/bin/velmora-cli
[ -x "$cli" ] || fail "velmora-cli is not installed"
[ "$("$cli" --version)" = "velmora-cli (Velmora) $version" ] ||
    fail "velmora-cli --version says $("$cli" --version)"
for page in velmora velmora-cli; do
    manual=$root/usr/share/man/man1/$page.1.gz
    [ -f "$manual" ] || fail "manual page $page.1 is not installed"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man -l $page.1 warns: $warnings"
done
rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$root/usr/share/man/man1/velmora-cli.1.gz" 2>/dev/null)
for section in SYNOPSIS OPTIONS 'EXIT STATUS' EXAMPLES 'Kept files'; do
    grep -q "^ *$section\$" <<<"$rendered" || fail "velmora-cli.1 has no $section"
done
bash -n "$root/usr/share/bash-completion/completions/velmora-cli" ||
    fail "the bash completion for velmora-cli is missing or broken"

echo "PASS: $deb"
