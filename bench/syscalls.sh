#!/usr/bin/env bash
# Counts the system calls of one velmora-cli pass per renamed file, with
# strace -c -f, over N mixed-case files on a fresh tmpfs and a fresh exFAT
# (FUSE) volume. Needs root (mounts) and a built velmora-cli.
# Usage: bench/syscalls.sh [CLI] [N]
set -euo pipefail
cli=$(realpath "${1:-build/tools/velmora-cli/velmora-cli}")
files=${2:-1000}
command -v strace >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq strace >/dev/null
work=$(mktemp -d /tmp/velmora-syscalls.XXXXXX)
dev=
cleanup() {
    umount "$work/tmpfs" "$work/exfat" 2>/dev/null || true
    [ -n "$dev" ] && losetup -d "$dev"
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/tmpfs" "$work/exfat"
mount -t tmpfs -o size=64M tmpfs "$work/tmpfs"
truncate -s 64M "$work/exfat.img"
mkfs.exfat "$work/exfat.img" >/dev/null
dev=$(losetup -f --show "$work/exfat.img")
mount.exfat-fuse "$dev" "$work/exfat"
for fs in tmpfs exfat; do
    mkdir "$work/$fs/w"
    for i in $(seq "$files"); do echo "$i" >"$work/$fs/w/File$i.TXT"; done
    strace -c -f -o "$work/$fs.txt" "$cli" "$work/$fs/w" lower >/dev/null
    renamed=$(find "$work/$fs/w" -name 'file*.txt' | wc -l)
    echo "== $fs: $renamed files renamed"
    # Lines: % time, seconds, usecs/call, calls, [errors,] name; calls made
    # fewer than once per ten files are left out, the total never.
    awk -v n="$renamed" '$1 ~ /^[0-9.]+$/ && NF >= 5 && ($4 >= n / 10 || $NF == "total") {
            printf "  %-12s %6.2f per file\n", $NF, $4 / n }' "$work/$fs.txt"
done
