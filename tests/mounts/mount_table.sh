#!/usr/bin/env bash
# Mounts (up) or removes (down) the table of file systems the engine tests run
# on, each under DIR/KIND, and the Samba share at DIR/smb/127.0.0.1/velmora.
# Needs root. Every mount point lives under DIR, the caller's build folder, so
# runs in other build folders never meet. The servers and their clients run in
# a private network namespace with only a loopback of its own, so no other
# server on the machine, in this root or another, can answer in their place.
#
# tmpfs, ext4, xfs and btrfs are the kernel's own; exFAT, FAT and NTFS go
# through FUSE, and the share through smbnetfs, because this kernel has no
# vfat, exfat, ntfs3, cifs or casefold drivers: those stay untested. sshfs
# (over an sshd of the test's own), bindfs over ext4 and gocryptfs over exFAT
# are FUSE drivers with no refusing rename: the first two have hard links, the
# last has none. rclone_off and rclone_writes (rclone serving a folder of the
# test's own, without and with its write cache), archivemount (a tar) and
# fusezip (fuse-zip on a zip) have neither: their link fails too (see
# below). Their daemons run outside the namespace: they need no network.
# robind (a read-only bind mount of DIR/robind-src) and squashfs
# (an image of DIR/squashfs-src, made here) cannot be written at all.
set -u
# Absolute, as /proc/mounts names it: down finds each mount by that name.
action=$1 dir=$(realpath -m -- "$2")
# exfat_ro and exfat_full are spare exFAT volumes for the tests that remount
# one read-only or fill it up, and ext4_ro a spare ext4 one to remount, away
# from the tests running beside them.
kinds=(tmpfs ext4 xfs btrfs exfat fat ntfs smb sshfs bindfs gocryptfs rclone_off rclone_writes
       archivemount fusezip robind squashfs exfat_ro exfat_full ext4_ro)
# A caller may ask for fewer (the system-call benchmark).
[ -n "${VELMORA_MOUNT_KINDS:-}" ] && read -ra kinds <<<"$VELMORA_MOUNT_KINDS"
# Mounts under the ones above, taken down after them.
stores=(bindfs-store gocryptfs-store)

log() { echo "mount table: $*" >&2; }

# The namespace lives as long as its anchor process, whose pid DIR/netns.pid
# keeps. A FUSE client started inside still mounts into the shared file tree.
netns_up() {
    unshare -n sh -c 'ip link set lo up && exec sleep infinity' </dev/null >/dev/null 2>&1 &
    echo $! >"$dir/netns.pid"
    local i
    for i in $(seq 100); do
        in_netns ip -o link show lo 2>/dev/null | grep -q '[<,]UP[,>]' && return 0
        sleep 0.1
    done
    log "the private network namespace did not come up"
    return 1
}
in_netns() { nsenter --net="/proc/$(cat "$dir/netns.pid")/ns/net" "$@"; }

loop_image() { # kind size mkfs...
    local kind=$1 size=$2
    shift 2
    truncate -s "$size" "$dir/$kind.img" || return 1
    local dev
    dev=$(losetup -f --show "$dir/$kind.img") || return 1
    echo "$dev" >"$dir/$kind.dev"
    "$@" "$dev" >/dev/null 2>&1
}

mount_smb() {
    local state=$dir/smb-state home=$dir/smb-home password=velmora-test
    mkdir -p "$state"/{store,private,lock,pid,cache,state,ncalrpc} "$home/.smb" "$dir/smb"
    chmod 777 "$state/store"
    cat >"$state/smb.conf" <<CONF
[global]
    interfaces = 127.0.0.1
    bind interfaces only = yes
    smb ports = 445
    disable netbios = yes
    pid directory = $state/pid
    lock directory = $state/lock
    state directory = $state/state
    cache directory = $state/cache
    private dir = $state/private
    ncalrpc dir = $state/ncalrpc
    passdb backend = tdbsam:$state/private/passdb.tdb
    log file = $state/log.%m
    server role = standalone server
    load printers = no
    printing = bsd
    printcap name = /dev/null
[velmora]
    path = $state/store
    read only = no
    force user = root
CONF
    printf '%s\n%s\n' "$password" "$password" |
        smbpasswd -c "$state/smb.conf" -a -s root >/dev/null || return 1
    netns_up || return 1
    setsid nsenter --net="/proc/$(cat "$dir/netns.pid")/ns/net" \
        smbd --foreground --no-process-group -s "$state/smb.conf" \
        </dev/null >"$state/smbd.out" 2>&1 &
    echo $! >"$dir/smb.pid"
    local i
    for i in $(seq 120); do
        [ -n "$(in_netns ss -ltnH 'src 127.0.0.1 and sport = :445')" ] && [ -s "$state/pid/smbd.pid" ] && break
        sleep 0.5
    done
    [ -n "$(in_netns ss -ltnH 'src 127.0.0.1 and sport = :445')" ] || { log "smbd did not start"; return 1; }
    printf 'client min protocol = SMB2\n' >"$home/.smb/smb.conf"
    cat >"$home/.smb/smbnetfs.conf" <<CONF
auth "127.0.0.1" "root" "$password"
smb_query_browsers "false"
use_libsecret "false"
CONF
    : >"$home/.smb/smbnetfs.auth"
    : >"$home/.smb/smbnetfs.host"
    chmod 600 "$home/.smb/"*
    HOME=$home in_netns smbnetfs "$dir/smb" -o "config=$home/.smb/smbnetfs.conf" || return 1
    for i in $(seq 60); do
        [ -d "$dir/smb/127.0.0.1/velmora" ] && return 0
        sleep 0.5
    done
    log "the share did not appear"
    return 1
}

mount_sshfs() {
    local state=$dir/ssh-state port=2222
    mkdir -p "$state/store" /run/sshd
    ssh-keygen -q -t ed25519 -N '' -f "$state/host_key" || return 1
    ssh-keygen -q -t ed25519 -N '' -f "$state/client_key" || return 1
    cp "$state/client_key.pub" "$state/authorized_keys"
    cat >"$state/sshd_config" <<CONF
ListenAddress 127.0.0.1
Port $port
HostKey $state/host_key
PidFile $state/sshd.pid
AuthorizedKeysFile $state/authorized_keys
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
Subsystem sftp internal-sftp
CONF
    [ -f "$dir/netns.pid" ] || netns_up || return 1
    setsid nsenter --net="/proc/$(cat "$dir/netns.pid")/ns/net" \
        /usr/sbin/sshd -D -e -f "$state/sshd_config" </dev/null >"$state/sshd.out" 2>&1 &
    echo $! >"$dir/sshd.pid"
    local i
    for i in $(seq 60); do
        [ -n "$(in_netns ss -ltnH "src 127.0.0.1 and sport = :$port")" ] && break
        sleep 0.25
    done
    [ -n "$(in_netns ss -ltnH "src 127.0.0.1 and sport = :$port")" ] || { log "sshd did not start"; return 1; }
    # Daemons keep no descriptor of the caller's (ctest waits for its pipe
    # to close): ssh under sshfs would hold it for as long as the mount.
    in_netns sshfs -p "$port" \
        -o "IdentityFile=$state/client_key,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,BatchMode=yes,LogLevel=ERROR" \
        "root@127.0.0.1:$state/store" "$dir/sshfs" </dev/null >>"$state/sshfs.out" 2>&1
}

mount_gocryptfs() {
    local store=$dir/gocryptfs-store
    mkdir -p "$store"
    loop_image gocryptfs-store 32M mkfs.exfat && mount.exfat-fuse "$(cat "$dir/gocryptfs-store.dev")" "$store" || return 1
    printf 'velmora-test\n' >"$dir/gocryptfs.pass"
    mkdir -p "$store/cipher"
    gocryptfs -q -init -passfile "$dir/gocryptfs.pass" "$store/cipher" >/dev/null 2>&1 || return 1
    gocryptfs -q -nosyslog -passfile "$dir/gocryptfs.pass" "$store/cipher" "$dir/gocryptfs" \
        </dev/null >/dev/null 2>&1
}

# Measured here with rclone 1.60, archivemount 0.8.7 and fuse-zip 0.5.0, on
# all four alike unless said:
# - Case-sensitive: Index.HTML and index.html are two files.
# - renameat2 with RENAME_NOREPLACE: EINVAL (the EEXIST for a name that
#   exists comes from the kernel, before the driver sees the flag).
# - link: EIO on rclone, ENOENT on archivemount, EPERM on fuse-zip.
# - A plain rename works, a case-only one too. Onto an existing file, rclone
#   and fuse-zip replace it; archivemount answers success but drops the file
#   renamed and leaves the other as it was, even an empty one: the renamed
#   file's contents are gone.
# - Contents and listings are right at once after renames made through the
#   mount, on a fresh descriptor and on a rewound one.
# - rclone keeps its listing of the source folder for --dir-cache-time (five
#   minutes by default): a rename made in the source beside the mount stays
#   unseen that long, and with 0s shows at once. The local backend cannot be
#   polled for changes, so --poll-interval 0.
# - archivemount writes the tar back at unmount, where a file made since
#   the mount keeps the name it was made under; nosave skips that, and the
#   mount stays writable. It keeps a copy of each file written in /tmp,
#   whatever TMPDIR says, and removes it only when the file is removed
#   through the mount, so down empties the mount first.

# Starts a FUSE driver in the foreground in a session of its own, its pid in
# DIR/KIND.daemon for down, and waits for its mount. Daemons keep no
# descriptor of the caller's (ctest waits for its pipe to close).
start_daemon() { # kind command...
    local kind=$1
    shift
    setsid "$@" </dev/null >"$dir/$kind.log" 2>&1 &
    echo $! >"$dir/$kind.daemon"
    local i
    for i in $(seq 100); do
        grep -qs " $dir/$kind " /proc/mounts && return 0
        alive "$(cat "$dir/$kind.daemon")" || break
        sleep 0.1
    done
    log "$kind: $1 did not mount: $(tail -n 3 "$dir/$kind.log")"
    return 1
}

# Running, not just a zombie that nobody has reaped yet.
alive() { # pid
    local state
    state=$(sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1) || return 1
    [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}

# After its mount is gone a driver ends by itself; one that does not (a lazy
# unmount still in use, or a mount that never came up) is ended. Only by the
# pid recorded, and only while that process still names its mount point.
stop_daemon() { # kind
    local file=$dir/$1.daemon pid i
    [ -f "$file" ] || return 0
    pid=$(cat "$file")
    for i in $(seq 50); do
        alive "$pid" || break
        sleep 0.1
    done
    if alive "$pid" && tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null | grep -qxF "$dir/$1"; then
        kill -TERM "$pid" 2>/dev/null
        for i in $(seq 20); do
            alive "$pid" || break
            sleep 0.1
        done
        alive "$pid" && kill -KILL "$pid" 2>/dev/null
    fi
    rm -f "$file"
}

# rclone serving a folder of the test's own. It needs no remote, so its config
# is empty: root's own is never read.
mount_rclone() { # kind cache-mode
    local kind=$1 mode=$2
    rm -rf "$dir/$kind-src" "$dir/$kind-cache"
    mkdir -p "$dir/$kind-src" "$dir/$kind-cache"
    start_daemon "$kind" rclone mount --config /dev/null --cache-dir "$dir/$kind-cache" \
        --vfs-cache-mode "$mode" --dir-cache-time 0s --poll-interval 0 \
        "$dir/$kind-src" "$dir/$kind"
}

# The archives hold the marker file, so it shows that they were read.
mount_archivemount() {
    rm -rf "$dir/archivemount-src"
    mkdir -p "$dir/archivemount-src"
    touch "$dir/archivemount-src/.velmora-mounted"
    tar -C "$dir/archivemount-src" -cf "$dir/archivemount.tar" .velmora-mounted || return 1
    start_daemon archivemount archivemount -f -o nosave "$dir/archivemount.tar" "$dir/archivemount"
}

mount_fusezip() {
    python3 - "$dir/fusezip.zip" <<'PY' || return 1
import stat, sys, zipfile
# A plain file's type and mode: fuse-zip answers EIO for an entry without.
marker = zipfile.ZipInfo(".velmora-mounted")
marker.external_attr = (stat.S_IFREG | 0o644) << 16
with zipfile.ZipFile(sys.argv[1], "w") as archive:
    archive.writestr(marker, "")
PY
    start_daemon fusezip fuse-zip -f "$dir/fusezip.zip" "$dir/fusezip"
}

# A folder for the read-only tests: files in and out of case, and a folder.
read_only_files() {
    mkdir -p "$1/case/Sub"
    printf 'index' >"$1/case/Index.HTML"
    printf 'already' >"$1/case/already.txt"
    printf 'upper' >"$1/case/LOGO.GIF"
    printf 'hidden' >"$1/case/.Hidden"
    touch "$1/.velmora-mounted"
}

usable() { # kind: the folder the tests use
    if [ "$1" = smb ]; then echo "$dir/smb/127.0.0.1/velmora"; else echo "$dir/$1"; fi
}

up_one() {
    local kind=$1
    mkdir -p "$dir/$kind"
    case $kind in
    tmpfs) mount -t tmpfs -o size=64M tmpfs "$dir/tmpfs" ;;
    ext4 | ext4_ro) loop_image "$kind" "$([ "$kind" = ext4 ] && echo 64M || echo 8M)" mkfs.ext4 -q -F &&
        mount "$(cat "$dir/$kind.dev")" "$dir/$kind" ;;
    xfs) loop_image xfs 300M mkfs.xfs -q -f && mount "$(cat "$dir/xfs.dev")" "$dir/xfs" ;;
    btrfs) loop_image btrfs 128M mkfs.btrfs -q -f && mount "$(cat "$dir/btrfs.dev")" "$dir/btrfs" ;;
    exfat | exfat_ro | exfat_full)
        loop_image "$kind" "$([ "$kind" = exfat ] && echo 32M || echo 4M)" mkfs.exfat && mount.exfat-fuse "$(cat "$dir/$kind.dev")" "$dir/$kind" ;;
    # One thread (-s): fusefat deadlocked here with several at once.
    fat) loop_image fat 64M mkfs.vfat -F 32 && fusefat -s -o rw+ "$(cat "$dir/fat.dev")" "$dir/fat" >/dev/null 2>&1 ;;
    ntfs) loop_image ntfs 32M mkfs.ntfs -q -F -f && ntfs-3g "$(cat "$dir/ntfs.dev")" "$dir/ntfs" ;;
    smb) mount_smb ;;
    sshfs) mount_sshfs ;;
    bindfs)
        mkdir -p "$dir/bindfs-store"
        loop_image bindfs-store 32M mkfs.ext4 -q -F && mount "$(cat "$dir/bindfs-store.dev")" "$dir/bindfs-store" &&
            bindfs "$dir/bindfs-store" "$dir/bindfs" </dev/null >/dev/null 2>&1 ;;
    gocryptfs) mount_gocryptfs ;;
    rclone_off) mount_rclone rclone_off off ;;
    rclone_writes) mount_rclone rclone_writes writes ;;
    archivemount) mount_archivemount ;;
    fusezip) mount_fusezip ;;
    robind)
        rm -rf "$dir/robind-src" && read_only_files "$dir/robind-src" &&
            mount --bind "$dir/robind-src" "$dir/robind" && mount -o remount,bind,ro "$dir/robind" ;;
    squashfs)
        rm -rf "$dir/squashfs-src" && read_only_files "$dir/squashfs-src" &&
            mksquashfs "$dir/squashfs-src" "$dir/squashfs.img" -quiet -noappend >/dev/null &&
            mount -o loop,ro "$dir/squashfs.img" "$dir/squashfs" ;;
    esac
}

down() {
    local kind
    for kind in "${kinds[@]}" "${stores[@]}"; do
        if [ "$kind" = archivemount ] && grep -qs " $dir/$kind fuse.archivemount " /proc/mounts; then
            timeout 30 find "$dir/$kind" -mindepth 1 -delete 2>/dev/null
        fi
        # /proc/mounts also knows a FUSE mount whose driver has died.
        if grep -qs " $dir/$kind " /proc/mounts; then
            umount "$dir/$kind" 2>/dev/null || umount -l "$dir/$kind"
        fi
        stop_daemon "$kind"
        if [ -f "$dir/$kind.dev" ]; then
            losetup -d "$(cat "$dir/$kind.dev")" 2>/dev/null
            rm -f "$dir/$kind.dev"
        fi
        rm -rf "$dir/$kind.img" "$dir/$kind.log" "$dir/$kind-src" "$dir/$kind-cache" \
            "$dir/$kind.tar" "$dir/$kind.zip"
    done
    if [ -f "$dir/smb.pid" ]; then
        # smbd and its children share one session.
        kill -TERM -- "-$(cat "$dir/smb.pid")" 2>/dev/null
        local i
        for i in $(seq 20); do
            kill -0 -- "-$(cat "$dir/smb.pid")" 2>/dev/null || break
            sleep 0.25
        done
        kill -KILL -- "-$(cat "$dir/smb.pid")" 2>/dev/null
        rm -f "$dir/smb.pid"
    fi
    if [ -f "$dir/sshd.pid" ]; then
        kill -TERM -- "-$(cat "$dir/sshd.pid")" 2>/dev/null || kill -TERM "$(cat "$dir/sshd.pid")" 2>/dev/null
        rm -f "$dir/sshd.pid"
    fi
    if [ -f "$dir/netns.pid" ]; then
        kill "$(cat "$dir/netns.pid")" 2>/dev/null
        rm -f "$dir/netns.pid"
    fi
    rm -rf "$dir/smb-state" "$dir/smb-home" "$dir/ssh-state" "$dir/robind-src" "$dir/squashfs-src" \
        "$dir/gocryptfs.pass"
}

case "$action" in
up)
    down
    if [ "$(id -u)" != 0 ]; then
        log "not root, so nothing is mounted; the tests on mounts will skip"
        exit 0
    fi
    mkdir -p "$dir"
    failed=0
    for kind in "${kinds[@]}"; do
        if up_one "$kind" && { [ -f "$(usable "$kind")/.velmora-mounted" ] || touch "$(usable "$kind")/.velmora-mounted"; }; then
            echo "$kind $(usable "$kind")"
        else
            log "$kind could not be mounted"
            failed=1
        fi
    done
    exit $failed
    ;;
down) down ;;
esac
