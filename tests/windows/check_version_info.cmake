# Checks the version resource and the icon of a built Windows program.
# Usage: cmake -DEXE=program.exe -DICON=icon.ico [-DSTRINGS=strings] -P check_version_info.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT EXE OR NOT ICON)
    message(FATAL_ERROR "usage: cmake -DEXE=program.exe -DICON=icon.ico -P check_version_info.cmake")
endif()
if(NOT STRINGS)
    set(STRINGS strings)
endif()

# Version strings are UTF-16 in the resource; -el reads 16-bit little-endian.
execute_process(COMMAND ${STRINGS} -el "${EXE}" OUTPUT_VARIABLE text RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${STRINGS} -el failed on ${EXE}")
endif()
string(REPLACE "\r" "" text "${text}")
string(REPLACE "\n" ";" lines "${text}")

set(failed FALSE)
# Each key is followed by its value as the next string.
foreach(pair "FileDescription=File renamer" "FileVersion=1.0.0.10" "ProductName=Velmora"
             "ProductVersion=1.0.0.1" "OriginalFilename=Velmora.exe")
    string(REPLACE "=" ";" parts "${pair}")
    list(GET parts 0 key)
    list(GET parts 1 value)
    list(FIND lines "${key}" at)
    if(at EQUAL -1)
        message(SEND_ERROR "${key} missing")
        set(failed TRUE)
        continue()
    endif()
    math(EXPR next "${at} + 1")
    list(LENGTH lines count)
    set(found "<nothing>")
    if(next LESS count)
        list(GET lines ${next} found)
    endif()
    if(NOT found STREQUAL value)
        message(SEND_ERROR "${key} is \"${found}\", want \"${value}\"")
        set(failed TRUE)
    endif()
endforeach()
foreach(block StringFileInfo 040904E4 VarFileInfo Translation)
    list(FIND lines "${block}" at)
    if(at EQUAL -1)
        message(SEND_ERROR "${block} missing")
        set(failed TRUE)
    endif()
endforeach()

file(READ "${EXE}" hex HEX)

# The fixed part: FILEVERSION 1,0,0,10 and PRODUCTVERSION 1,0,0,1 as the
# VS_FIXEDFILEINFO signature 0xFEEF04BD, struct version, then the MS and LS
# words of each version.
set(fixed "bd04effe00000100" "00000100" "0a000000" "00000100" "01000000")
string(JOIN "" fixed ${fixed})
string(FIND "${hex}" "${fixed}" at)
if(at EQUAL -1)
    message(SEND_ERROR "VS_FIXEDFILEINFO with 1.0.0.10 / 1.0.0.1 missing")
    set(failed TRUE)
endif()

# "Translation" in UTF-16 and its terminator, up to two bytes of padding, then
# the language 0x0409 and code page 1252 (0x04E4).
if(NOT hex MATCHES "5400720061006e0073006c006100740069006f006e000000(0000)?0904e404")
    message(SEND_ERROR "Translation 0x0409, 1252 missing")
    set(failed TRUE)
endif()

# The first image of the icon file must be in the program as it is. An .ico
# starts with a 6-byte header, then 16-byte entries that hold an image's size
# at byte 8 and its place in the file at byte 12.
file(READ "${ICON}" entry OFFSET 6 LIMIT 16 HEX)
macro(little_endian_dword hexText offset out)
    string(SUBSTRING "${hexText}" ${offset} 8 _bytes)
    string(SUBSTRING "${_bytes}" 6 2 _b3)
    string(SUBSTRING "${_bytes}" 4 2 _b2)
    string(SUBSTRING "${_bytes}" 2 2 _b1)
    string(SUBSTRING "${_bytes}" 0 2 _b0)
    math(EXPR ${out} "0x${_b3}${_b2}${_b1}${_b0}")
endmacro()
little_endian_dword("${entry}" 16 imageSize)
little_endian_dword("${entry}" 24 imageOffset)
set(sample 256)
if(imageSize LESS sample)
    set(sample ${imageSize})
endif()
file(READ "${ICON}" image OFFSET ${imageOffset} LIMIT ${sample} HEX)
string(FIND "${hex}" "${image}" at)
if(image STREQUAL "" OR at EQUAL -1)
    message(SEND_ERROR "the icon's first image is not in ${EXE}")
    set(failed TRUE)
endif()

if(failed)
    message(FATAL_ERROR "version information of ${EXE} is wrong")
endif()
message(STATUS "version information and icon of ${EXE} are right")
