# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 and runs the
# results under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VELMORA_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

# Only the 64-bit Wine is installed here; ctest puts it in front of each
# test command that runs a built program.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
