#!/usr/bin/env bash
# Counts the system calls of one velmora-cli pass per renamed file, with
# strace -c -f, over N mixed-case files on each file system of the list:
# tmpfs, exFAT (FUSE, no links), sshfs (over an sshd of its own, in a
# private network namespace), bindfs over ext4 and gocryptfs over exFAT,
# mounted by the test set-up's mount table. Needs root and a built
# velmora-cli.
# Usage: bench/syscalls.sh [CLI] [N] [KINDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=$(realpath "${1:-build/tools/velmora-cli/velmora-cli}")
files=${2:-1000}
export VELMORA_MOUNT_KINDS=${3:-tmpfs exfat sshfs bindfs gocryptfs}
"$root/scripts/setup.sh" bench
work=$(mktemp -d /tmp/velmora-syscalls.XXXXXX)
cleanup() {
    "$root/tests/mounts/mount_table.sh" down "$work/mounts"
    rm -rf "$work"
}
trap cleanup EXIT
"$root/tests/mounts/mount_table.sh" up "$work/mounts" >/dev/null
for fs in $VELMORA_MOUNT_KINDS; do
    w=$work/mounts/$fs/w
    mkdir "$w"
    for i in $(seq "$files"); do echo "$i" >"$w/File$i.TXT"; done
    strace -c -f -o "$work/$fs.txt" "$cli" "$w" lower >/dev/null
    renamed=$(find "$w" -name 'file*.txt' | wc -l)
    echo "== $fs: $renamed files renamed"
    # Lines: % time, seconds, usecs/call, calls, [errors,] name; calls made
    # fewer than once per ten files are left out, the total never.
    awk -v n="$renamed" '$1 ~ /^[0-9.]+$/ && NF >= 5 && ($4 >= n / 10 || $NF == "total") {
            printf "  %-12s %6.2f per file\n", $NF, $4 / n }' "$work/$fs.txt"
done
