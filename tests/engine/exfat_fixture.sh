#!/usr/bin/env bash
# Mounts (up) or removes (down) a small exFAT image at DIR for the engine tests.
# Needs root; without it "up" prints why and leaves DIR unmounted.
set -u
action=$1 dir=$2
image="$dir.img"
case "$action" in
up)
    "$0" down "$dir"
    if [ "$(id -u)" != 0 ]; then
        echo "exFAT fixture: not root, so no exFAT mount; its tests will skip" >&2
        exit 0
    fi
    mkdir -p "$dir"
    truncate -s 32M "$image"
    mkfs.exfat -q "$image" >/dev/null 2>&1 || mkfs.exfat "$image" >/dev/null
    dev=$(losetup -f --show "$image") || exit 1
    echo "$dev" >"$dir.dev"
    mount.exfat-fuse "$dev" "$dir" || exit 1
    touch "$dir/.velmora-exfat"
    ;;
down)
    if mountpoint -q "$dir" 2>/dev/null; then umount "$dir"; fi
    if [ -f "$dir.dev" ]; then losetup -d "$(cat "$dir.dev")" 2>/dev/null; rm -f "$dir.dev"; fi
    rm -f "$image"
    ;;
esac
