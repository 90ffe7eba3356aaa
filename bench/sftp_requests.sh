#!/usr/bin/env bash
# Counts what reaches the server: the SFTP requests per file of velmora-cli,
# the bare loop and mmv over sshfs, logged by the server's own sftp-server
# (-l DEBUG3). The network model of figure 13 makes every system call a
# round trip; here a call that sshfs answers from its own cache costs none,
# and one that sshfs turns into two requests costs two.
# sshd runs on 127.0.0.1 in a private network namespace of this script's
# own, stopped by pid at the end. Needs root and a built velmora-cli.
# Usage: bench/sftp_requests.sh [BUILD] [N]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-build-bench}")
files=${2:-500}
cli=$build/tools/velmora-cli/velmora-cli
bare=$build/bench/velmora_bare_loop
mkfiles=$build/bench/velmora_mkfiles
"$root/scripts/setup.sh" bench >/dev/null
d=$(mktemp -d /tmp/velmora-sftp.XXXXXX)
mkdir -p "$d/store" "$d/mnt" /run/sshd
ns='' sshd=''
cleanup() {
    fusermount3 -u "$d/mnt" 2>/dev/null || true
    [ -n "$sshd" ] && kill "$sshd" 2>/dev/null
    [ -n "$ns" ] && kill "$ns" 2>/dev/null
    rm -rf "$d"
}
trap cleanup EXIT
ssh-keygen -q -t ed25519 -N '' -f "$d/host_key"
ssh-keygen -q -t ed25519 -N '' -f "$d/client_key"
cp "$d/client_key.pub" "$d/authorized_keys"
printf '#!/bin/sh\nexec /usr/lib/openssh/sftp-server -e -l DEBUG3 2>>%s/sftp.log\n' "$d" >"$d/sftp.sh"
chmod +x "$d/sftp.sh"
cat >"$d/sshd_config" <<CONF
ListenAddress 127.0.0.1
Port 2224
HostKey $d/host_key
PidFile $d/sshd.pid
AuthorizedKeysFile $d/authorized_keys
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
Subsystem sftp $d/sftp.sh
CONF
unshare -n sh -c 'ip link set lo up && exec sleep infinity' </dev/null >/dev/null 2>&1 &
ns=$!
sleep 0.5
in_netns() { nsenter --net="/proc/$ns/ns/net" "$@"; }
in_netns /usr/sbin/sshd -D -e -f "$d/sshd_config" </dev/null >"$d/sshd.out" 2>&1 &
sshd=$!
for _ in $(seq 40); do
    [ -n "$(in_netns ss -ltnH 'src 127.0.0.1 and sport = :2224')" ] && break
    sleep 0.25
done
in_netns sshfs -p 2224 \
    -o "IdentityFile=$d/client_key,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,BatchMode=yes,LogLevel=ERROR" \
    "root@127.0.0.1:$d/store" "$d/mnt" </dev/null

count() { # LABEL FIXTURE COMMAND...
    local label=$1 fixture=$2
    shift 2
    rm -rf "$d/mnt/f"
    mkdir "$d/mnt/f"
    "$mkfiles" "$d/mnt/f" "$files" $fixture
    sleep 2 # past sshfs's and the kernel's short caches, as between a user's steps
    : >"$d/sftp.log"
    local status=0
    "$@" >/dev/null 2>"$d/stderr" || status=$?
    sleep 0.5
    echo "| $label | $status | $(grep -o 'debug3: request [0-9]*: [a-z@.-]*' "$d/sftp.log" |
        grep -v ': sent' | awk '{print $4}' | sort | uniq -c |
        awk -v n="$files" '{printf "%s %.2f, ", $2, $1 / n}' | sed 's/, $//') |" \
        "$(grep 'debug3: request [0-9]*: [a-z]' "$d/sftp.log" | grep -vc ': sent' |
            awk -v n="$files" '{printf "%.2f", $1 / n}') |"
}
echo "SFTP requests per file at the server, $files Photo files on sshfs"
echo
echo "| subject | exit | requests per file, by kind | all |"
echo "|---|---|---|---|"
export XDG_STATE_HOME=$d/state
count "velmora-cli FOLDER lower" "" "$cli" "$d/mnt/f" lower
count "bare loop" "" "$bare" "$d/mnt/f"
count "mmv -r '*' '#l1'" "" sh -c "cd '$d/mnt/f' && mmv -r '*' '#l1'"
count "velmora-cli, nothing to do" lower "$cli" "$d/mnt/f" lower
count "bare loop, nothing to do" lower "$bare" "$d/mnt/f"
