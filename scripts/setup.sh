#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Usage: setup.sh [run|test|windows|bench]
set -euo pipefail
purpose=${1:-test}

if [ "$purpose" = windows ]; then
    # Only the 64-bit Wine: recommends would bring in the i386 one.
    packages=(cmake ninja-build binutils g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
              binutils-mingw-w64-x86-64 binutils-mingw-w64-i686 googletest wine wine64)
else
    packages=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools fonts-dejavu-core
              fonts-dejavu-extra)
fi
if [ "$purpose" = test ]; then
    # The engine tests mount one of each file system they cover.
    packages+=(libgtest-dev exfatprogs exfat-fuse fuse3 util-linux mount xvfb xauth xdotool
               e2fsprogs xfsprogs btrfs-progs dosfstools fusefat ntfs-3g samba smbnetfs iproute2
               imagemagick appstream desktop-file-utils dpkg-dev file)
fi
if [ "$purpose" = bench ]; then
    # The peers the benchmarks compare against, and loop-mounted ext4.
    packages+=(python3 e2fsprogs util-linux mount coreutils findutils rename mmv xvfb xauth)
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
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null >/dev/null
