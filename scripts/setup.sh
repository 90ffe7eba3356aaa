#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Usage: setup.sh [run|test|windows|art|bench]
set -euo pipefail
purpose=${1:-test}

if [ "$purpose" = windows ]; then
    # Only the 64-bit Wine: recommends would bring in the i386 one. locales
    # holds the sources that localedef makes the code-page tests' locales from.
    packages=(cmake ninja-build binutils g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
              binutils-mingw-w64-x86-64 binutils-mingw-w64-i686 googletest wine wine64
              nsis unzip xvfb xauth xdotool imagemagick locales python3)
else
    # dpkg-dev and file: the README's package commands (cpack -G DEB).
    packages=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools fonts-dejavu-core
              fonts-dejavu-extra dpkg-dev file)
fi
if [ "$purpose" = test ]; then
    # The engine tests mount one of each file system they cover.
    packages+=(libgtest-dev exfatprogs exfat-fuse fuse3 util-linux mount xvfb xauth xdotool
               e2fsprogs xfsprogs btrfs-progs dosfstools fusefat ntfs-3g samba smbnetfs iproute2
               imagemagick appstream appstream-compose desktop-file-utils lintian mmdebstrap
               clang-format-14 man-db
               openssh-server openssh-client sshfs bindfs gocryptfs squashfs-tools strace
               clang-14 libclang-rt-14-dev rclone archivemount fuse-zip)
    # The window's accessible tree and taskbar progress are checked on a
    # private session bus, by a screen reader's client library.
    packages+=(dbus dbus-bin at-spi2-core python3 python3-pyatspi x11-utils)
fi
if [ "$purpose" = art ]; then
    packages+=(qt6-svg-dev) # the art program draws the scalable icon
fi
if [ "$purpose" = bench ]; then
    # The peers the benchmarks compare against, loop-mounted ext4, the network
    # model's mounts and delays (strace), instruction counts (valgrind), and
    # peak memory of a whole command (GNU time).
    packages+=(python3 e2fsprogs util-linux mount coreutils findutils rename mmv xvfb xauth
               strace exfatprogs exfat-fuse openssh-server openssh-client sshfs valgrind time)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=
[ "$(id -u)" = 0 ] || sudo=sudo
echo "Installing: ${missing[*]}"
# Another apt run (a second checkout's set-up, a daily upgrade) may hold the
# lock for a while; wait for it rather than fail.
wait_lock=(-o DPkg::Lock::Timeout=600)
$sudo apt-get "${wait_lock[@]}" update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get "${wait_lock[@]}" install -y -qq --no-install-recommends \
    "${missing[@]}" </dev/null >/dev/null
