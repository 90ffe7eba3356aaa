#!/usr/bin/env bash
# Builds the engine, velmora-cli, the Win32 program Velmora.exe and their tests
# for 64-bit and 32-bit Windows with MinGW-w64, and runs the 64-bit tests under
# Wine, the windows' tests in Xvfb. The 32-bit build is only compiled and
# linked: these machines cannot run 32-bit code. Then packs the 64-bit program
# as a ZIP and an NSIS installer, and tries the installer's PATH option.
# Works unattended as root (CI=true, no stdin). Arguments, if any, go to ctest
# and leave out the packing: scripts/test-windows.sh -R under_xvfb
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
for exe in build-win32/tools/velmora-cli/velmora-cli.exe build-win32/app/win32/Velmora.exe; do
    cmake -DEXE=$exe -DICON="$root/art/icons/velmora.ico" -P tests/windows/check_version_info.cmake
done
cmake -DEXE=build-win32/app/win32/Velmora.exe -DOBJDUMP=i686-w64-mingw32-objdump \
    -P tests/win32/check_imports.cmake >/dev/null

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
wineserver -k >/dev/null 2>&1 || true # one left over from an interrupted run
wineserver -p
# The windows' tests need a display: an X server of their own, with no window
# manager.
. tests/start_xvfb.sh
. tests/screen_checks.sh
start_xvfb
trap 'wineserver -k || true; kill $xvfb 2>/dev/null || true' EXIT
# The pointer starts in the middle of the screen, where the windows open; a
# test that drives them by messages wants it out of the way.
park_pointer
wine=/usr/lib/wine/wine64
$wine wineboot --init </dev/null >/dev/null 2>&1
# No caret blinking, for repeatable screenshots; and since no window manager
# runs, Wine is not to wait for one when a window goes away.
wine_reg add 'HKCU\Control Panel\Desktop' /v CursorBlinkRate /d -1 /f
wine_reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
# The records of the tests' passes go to a state folder of this run's own.
# Wine sets LOCALAPPDATA in every process from the prefix's HKCU\Volatile
# Environment, over the Unix environment's; with that value gone, the Unix
# one passes. wineboot writes it again whenever a Wine server starts, so
# this holds while the server started above runs.
state=$root/build-win64/state
rm -rf "$state"
mkdir -p "$state"
export LOCALAPPDATA="Z:${state//\//\\}"
wine_reg delete 'HKCU\Volatile Environment' /v LOCALAPPDATA /f
seen=$($wine cmd /c echo %LOCALAPPDATA% </dev/null 2>/dev/null | tr -d '\r')
if [ "$seen" != "$LOCALAPPDATA" ]; then
    echo "LOCALAPPDATA does not reach Wine's programs: they see $seen" >&2
    exit 1
fi
ctest --test-dir build-win64 --output-on-failure -j "$jobs" "$@" </dev/null
[ $# -eq 0 ] || exit 0

# The portable ZIP and the per-user installer.
(cd build-win64 && cpack -G "ZIP;NSIS" >/dev/null)
zipped=$(unzip -l build-win64/velmora-*-win64.zip)
for file in /Velmora.exe /bin/velmora-cli.exe /LICENSE.txt /README-Windows.txt; do
    grep -q "$file\$" <<<"$zipped" || { echo "ZIP lacks ${file#/}" >&2; exit 1; }
done
nsi=build-win64/_CPack_Packages/win64/NSIS/project.nsi
for line in 'Target amd64-unicode' 'RequestExecutionLevel user' \
    'InstallDir "$LOCALAPPDATA\Programs\Velmora"' \
    'CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\Velmora.lnk" "$INSTDIR\.\Velmora.exe"' \
    'WriteUninstaller' '!insertmacro MUI_PAGE_LICENSE' 'Push $INSTDIR\bin'; do
    grep -qF "$line" "$nsi" || { echo "installer script lacks: $line" >&2; exit 1; }
done
# The licence page shows LICENSE, and the PATH offer is the user's own only.
licence=$(sed -n 's/^ *!insertmacro MUI_PAGE_LICENSE "\(.*\)"$/\1/p' "$nsi")
diff <(tr -d '\r' <"$licence") LICENSE >/dev/null || { echo "licence page is not LICENSE" >&2; exit 1; }
options=build-win64/_CPack_Packages/win64/NSIS/NSIS.InstallOptions.ini
grep -q 'PATH of your user account' "$options" || { echo "no per-user PATH offer" >&2; exit 1; }
if grep -qi 'all users\|system PATH' "$options"; then
    echo "the installer offers a PATH it cannot write" >&2
    exit 1
fi
# The PATH option, run under wine64 on a PATH far longer than NSIS's own
# strings hold, and on a short one; and no change without it.
python3 tests/windows/installer/path_option_test.py build-win64/velmora-*-win64.exe \
    build-win64/installer-test
ls -l build-win64/velmora-*-win64.exe
