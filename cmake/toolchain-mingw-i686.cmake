# Cross-compiles for 32-bit Windows with Debian's MinGW-w64. These machines
# cannot run 32-bit code, so no emulator is set: build and link only.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(VELMORA_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
