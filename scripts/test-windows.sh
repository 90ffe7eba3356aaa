#!/usr/bin/env bash
# Builds the engine, its Windows tests and velmora-cli for 64-bit and 32-bit
# Windows with MinGW-w64, and runs the 64-bit tests under Wine. The 32-bit
# build is only compiled and linked: these machines cannot run 32-bit code.
# Works unattended as root (CI=true, no stdin).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/setup.sh windows

jobs=$(nproc)
configure() { # build-dir toolchain
    cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_WERROR=ON \
        -DVELMORA_GUI=OFF -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$2" >/dev/null
}
configure build-win64 toolchain-mingw-x86_64.cmake
configure build-win32 toolchain-mingw-i686.cmake
cmake --build build-win64 -j "$jobs"
cmake --build build-win32 -j "$jobs"
# The 32-bit program cannot run here, but its resources can still be read.
cmake -DEXE=build-win32/tools/velmora-cli/velmora-cli.exe -DICON="$root/art/icons/velmora.ico" \
    -P tests/windows/check_version_info.cmake

# Wine keeps its own prefix beside the build; a warm prefix saves about ten
# seconds of first-start set-up. The server is started first and stopped at
# the end, or its helpers keep ctest's output pipe open.
export WINEPREFIX="$root/build-win64/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
# Wine takes the ANSI code page from the locale. Without one (a bare "C") it
# is ASCII, and names with bytes from 0x80 up cannot be made at all; C.UTF-8,
# present on every Debian, gives code page 1252, the program's own.
export LC_ALL=C.UTF-8
mkdir -p "$WINEPREFIX"
wineserver -p
trap 'wineserver -k || true' EXIT
/usr/lib/wine/wine64 wineboot --init </dev/null >/dev/null 2>&1
ctest --test-dir build-win64 --output-on-failure -j "$jobs" </dev/null
