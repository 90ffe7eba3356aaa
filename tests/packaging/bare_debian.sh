#!/usr/bin/env bash
# Installs the package with apt into a bare Debian 12 (minbase, nothing
# recommended), as on a fresh machine, then starts it there under
# Xvfb and checks that its fonts are there and the About text fits its box.
# The bare tree is made once and kept in CACHE_DIR; each run installs into a
# throw-away overlay on top of it, so the tree itself stays bare.
# Usage: bare_debian.sh PACKAGE.deb CACHE_DIR [SCREENSHOT_DIR]
set -euo pipefail
deb=$1
cache=$2
shots=${3:-$cache}
fail() { echo "FAIL: $*" >&2; exit 1; }
if [ "$(id -u)" != 0 ]; then
    [ "${CI:-}" = true ] && fail "needs root to make and enter the Debian tree"
    echo "SKIP: needs root to make and enter the Debian tree"
    exit 77
fi

# The archive this machine installs from, for bookworm and its security suite.
repo() { apt-get indextargets --format '$(REPO_URI) $(RELEASE)' | awk -v s="$1" '$2 == s { print $1; exit }'; }
base=$cache/bookworm-minbase
if [ ! -e "$base/.ready" ]; then
    mirror=$(repo bookworm)
    security=$(repo bookworm-security)
    [ -n "$mirror" ] || fail "no bookworm archive in this machine's apt sources"
    sources=("deb $mirror bookworm main" "deb $mirror bookworm-updates main")
    [ -z "$security" ] || sources+=("deb $security bookworm-security main")
    rm -rf "$base"
    mkdir -p "$cache" "$base"
    echo "Making a bare Debian 12 in $base from $mirror"
    # mmdebstrap makes the same minbase tree as debootstrap in half the time,
    # with the package lists of every suite in place. The tree is made in
    # memory, where dpkg's syncs cost nothing, and then copied.
    made=$(mktemp -d /tmp/velmora-minbase.XXXXXX)
    mount -t tmpfs tmpfs "$made"
    mmdebstrap --mode=root --variant=minbase --skip=cleanup/apt/lists bookworm "$made/root" \
        "${sources[@]}" >"$cache/mmdebstrap.log" 2>&1 ||
        { tail -n 20 "$cache/mmdebstrap.log" >&2; umount "$made"; fail "mmdebstrap"; }
    cp -a "$made/root/." "$base/"
    umount "$made"
    rmdir "$made"
    touch "$base/.ready"
fi

run=$(mktemp -d /tmp/velmora-bare.XXXXXX)
root=$run/root
app=
xvfb=
cleanup() {
    [ -z "$app" ] || kill "$app" 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    for mount in "$root/var/cache/apt/archives" "$root/dev" "$root/proc" "$root" "$run"; do
        ! mountpoint -q "$mount" || umount "$mount"
    done
    rm -rf "$run"
}
trap cleanup EXIT
# The install goes to memory too, and is gone with the run.
mount -t tmpfs tmpfs "$run"
mkdir -p "$run/upper" "$run/work" "$root" "$cache/archives/partial"
mount -t overlay overlay -o "lowerdir=$base,upperdir=$run/upper,workdir=$run/work" "$root"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
# Downloaded packages are kept for the next run.
mount --bind "$cache/archives" "$root/var/cache/apt/archives"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/velmora.deb"

in_tree() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
install_velmora() {
    in_tree env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        /tmp/velmora.deb >"$run/apt.log" 2>&1
}
# Lists kept in the tree go stale when the archive moves on; refresh then.
if ! install_velmora; then
    in_tree apt-get update -qq && install_velmora || { tail -n 20 "$run/apt.log" >&2; fail "apt-get install"; }
fi

for file in /usr/bin/velmora /usr/share/man/man1/velmora.1.gz /usr/share/doc/velmora/copyright \
    /usr/share/icons/hicolor/48x48/apps/org.example.Velmora.png; do
    [ -f "$root$file" ] || fail "$file not installed"
done
for face in "DejaVu Sans:DejaVuSans.ttf" "DejaVu Sans Condensed:DejaVuSansCondensed.ttf"; do
    got=$(in_tree fc-match -f '%{file}' "${face%%:*}")
    [ "${got##*/}" = "${face#*:}" ] || fail "fontconfig gives $got for ${face%%:*}"
done

. "$(dirname "$0")/../start_xvfb.sh"
start_xvfb
# The tree reaches the server through its abstract socket, which a chroot
# does not hide.
in_tree DISPLAY=":$display" velmora >"$run/velmora.log" 2>&1 &
app=$!
window=$(wait_window '^Velmora$' 20) ||
    { cat "$run/velmora.log" >&2; fail "no window"; }
eval "$(xdotool getwindowgeometry --shell "$window")"

# Light ABOUT and click it.
xdotool mousemove --sync $((X + 200)) $((Y + 150))
xdotool mousemove --sync $((X + 70)) $((Y + 160))
sleep 0.3
xdotool click 1
about=$(wait_window '^About Velmora$' 10) ||
    fail "no About window"
eval "$(xdotool getwindowgeometry --shell "$about")"
sleep 0.3
mkdir -p "$shots"
import -window root -crop "320x200+$X+$Y" +repage "$shots/about-bare-debian.png"

# The text box is 150 px wide at (164, 40) and does not wrap: a line that is
# too long runs into its right edge, and a face too wide for it cuts lines.
# Text is grey on black; count lit pixels in the box's last 4 columns.
edge=$(convert "$shots/about-bare-debian.png" -crop 4x145+310+40 +repage -colorspace gray \
    -threshold 20% -format '%[fx:int(mean*w*h+0.5)]' info:)
[ "$edge" = 0 ] || fail "About text reaches the edge of its box ($edge px); see $shots"
text=$(convert "$shots/about-bare-debian.png" -crop 140x141+166+42 +repage -colorspace gray \
    -threshold 20% -format '%[fx:int(mean*w*h+0.5)]' info:)
[ "$text" -gt 500 ] || fail "no About text ($text px); see $shots"
echo "PASS: installed into a bare Debian 12; About text fits ($text text pixels, none at the edge)"
