# Reads a Qt Designer .ui file: the window and each of its controls, for
# code that has to agree with the Qt windows without being built from the
# .ui file (the Win32 windows' layout tables, the art program's places).
#
# velmora_read_ui(<file> <prefix>) sets in the caller's scope:
#   <prefix>_SIZE              the window's "width;height"
#   <prefix>_FONT              the window's font face, if it names one
#   <prefix>_CONTROLS          the names of the window's controls, in file order
# and for each control <name>:
#   <prefix>_<name>            its "x;y;width;height"
#   <prefix>_<name>_CLASS      its class
#   <prefix>_<name>_VISIBLE    false where it starts hidden, else true
#   <prefix>_<name>_HAND       true where it shows the pointing hand
#   <prefix>_<name>_HINT       its hint (toolTip)
#   <prefix>_<name>_PICTURE    the bitmap it shows, if any (":/bitmaps/NAME.bmp")
#   <prefix>_<name>_FONT       its font face, if it names one
#   <prefix>_<name>_TEXT       its text (text, or plainText), entities decoded
# Coordinates must be whole numbers from 0 up: a control off the window's
# top or left could be neither seen nor drawn onto the background, so such a
# file stops the build.
function(velmora_read_ui file prefix)
    file(READ "${file}" ui)
    # CMake lists split on semicolons: the file's own wait as a character
    # no .ui file holds until the texts are taken out.
    string(ASCII 1 semicolon)
    string(REPLACE ";" "${semicolon}" ui "${ui}")
    string(REPLACE "<widget " ";<widget " chunks "${ui}")
    list(POP_FRONT chunks) # the preamble
    set(geometry_pattern
        "<property name=\"geometry\">[ \n]*<rect>[ \n]*<x>([0-9]+)</x>[ \n]*<y>([0-9]+)</y>[ \n]*<width>([0-9]+)</width>[ \n]*<height>([0-9]+)</height>")

    list(POP_FRONT chunks window)
    if(NOT window MATCHES "${geometry_pattern}")
        message(FATAL_ERROR "${file}: the window has no geometry of whole numbers from 0 up")
    endif()
    set(${prefix}_SIZE "${CMAKE_MATCH_3};${CMAKE_MATCH_4}" PARENT_SCOPE)
    set(${prefix}_FONT "" PARENT_SCOPE)
    if(window MATCHES "<family>([^<]*)</family>")
        set(${prefix}_FONT "${CMAKE_MATCH_1}" PARENT_SCOPE)
    endif()

    set(controls "")
    foreach(chunk IN LISTS chunks)
        if(NOT chunk MATCHES "^<widget class=\"([^\"]+)\" name=\"([^\"]+)\"")
            continue()
        endif()
        set(class "${CMAKE_MATCH_1}")
        set(name "${CMAKE_MATCH_2}")
        if(NOT chunk MATCHES "${geometry_pattern}")
            message(FATAL_ERROR "${file}: ${name} has no geometry of whole numbers from 0 up")
        endif()
        list(APPEND controls ${name})
        set(p ${prefix}_${name})
        set(${p} "${CMAKE_MATCH_1};${CMAKE_MATCH_2};${CMAKE_MATCH_3};${CMAKE_MATCH_4}" PARENT_SCOPE)
        set(${p}_CLASS "${class}" PARENT_SCOPE)

        set(visible true)
        if(chunk MATCHES "<property name=\"visible\">[ \n]*<bool>false</bool>")
            set(visible false)
        endif()
        set(${p}_VISIBLE ${visible} PARENT_SCOPE)
        set(hand false)
        if(chunk MATCHES "PointingHandCursor")
            set(hand true)
        endif()
        set(${p}_HAND ${hand} PARENT_SCOPE)

        set(picture "")
        if(chunk MATCHES "<property name=\"picture\">[ \n]*<string>:/bitmaps/([A-Za-z0-9]+)\\.bmp</string>")
            set(picture "${CMAKE_MATCH_1}")
        endif()
        set(${p}_PICTURE "${picture}" PARENT_SCOPE)
        set(font "")
        if(chunk MATCHES "<family>([^<]*)</family>")
            set(font "${CMAKE_MATCH_1}")
        endif()
        set(${p}_FONT "${font}" PARENT_SCOPE)

        _velmora_ui_string(hint "${chunk}" toolTip "${semicolon}")
        set(${p}_HINT "${hint}" PARENT_SCOPE)
        _velmora_ui_string(text "${chunk}" text "${semicolon}")
        if(text STREQUAL "")
            _velmora_ui_string(text "${chunk}" plainText "${semicolon}")
        endif()
        set(${p}_TEXT "${text}" PARENT_SCOPE)
    endforeach()
    set(${prefix}_CONTROLS "${controls}" PARENT_SCOPE)
endfunction()

# A string property's value with the XML entities decoded; empty if absent.
# Its semicolons come back as themselves.
function(_velmora_ui_string out chunk property semicolon)
    set(value "")
    if(chunk MATCHES "<property name=\"${property}\">[ \n]*<string>([^<]*)</string>")
        set(value "${CMAKE_MATCH_1}")
    endif()
    string(REPLACE "${semicolon}" ";" value "${value}")
    # &amp; last, or "&amp;lt;" would come out as "<".
    foreach(entity "lt|<" "gt|>" "quot|\"" "apos|'" "amp|&")
        string(REPLACE "|" ";" entity "${entity}")
        list(GET entity 0 name)
        list(GET entity 1 character)
        string(REPLACE "&${name};" "${character}" value "${value}")
    endforeach()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()
