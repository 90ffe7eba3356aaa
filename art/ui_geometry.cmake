# Reads where a Qt Designer layout places its window and controls, for code
# that has to agree with the windows without being built from the .ui file.
#
# velmora_read_ui(<file> <prefix>) sets in the caller's scope:
#   <prefix>_SIZE              the window's "width;height"
#   <prefix>_CONTROLS          the names of the window's controls, in file order
#   <prefix>_<name>            that control's "x;y;width;height"
#   <prefix>_<name>_PICTURE    the bitmap it shows, if any (":/bitmaps/NAME.bmp")
function(velmora_read_ui file prefix)
    file(READ "${file}" ui)
    # Semicolons would split the list below; no geometry needs them.
    string(REPLACE ";" "," ui "${ui}")
    string(REPLACE "<widget " ";<widget " chunks "${ui}")
    list(POP_FRONT chunks) # the preamble
    set(geometry_pattern
        "<property name=\"geometry\">[ \n]*<rect>[ \n]*<x>(-?[0-9]+)</x>[ \n]*<y>(-?[0-9]+)</y>[ \n]*<width>([0-9]+)</width>[ \n]*<height>([0-9]+)</height>")

    list(POP_FRONT chunks window)
    if(NOT window MATCHES "${geometry_pattern}")
        message(FATAL_ERROR "${file}: the window has no geometry")
    endif()
    set(${prefix}_SIZE "${CMAKE_MATCH_3};${CMAKE_MATCH_4}" PARENT_SCOPE)

    set(controls "")
    foreach(chunk IN LISTS chunks)
        if(NOT chunk MATCHES "^<widget class=\"[^\"]+\" name=\"([^\"]+)\"")
            continue()
        endif()
        set(name "${CMAKE_MATCH_1}")
        if(NOT chunk MATCHES "${geometry_pattern}")
            message(FATAL_ERROR "${file}: ${name} has no geometry")
        endif()
        list(APPEND controls ${name})
        set(${prefix}_${name} "${CMAKE_MATCH_1};${CMAKE_MATCH_2};${CMAKE_MATCH_3};${CMAKE_MATCH_4}"
            PARENT_SCOPE)
        if(chunk MATCHES "<property name=\"picture\">[ \n]*<string>:/bitmaps/([^<.]+)\\.bmp</string>")
            set(${prefix}_${name}_PICTURE "${CMAKE_MATCH_1}" PARENT_SCOPE)
        endif()
    endforeach()
    set(${prefix}_CONTROLS "${controls}" PARENT_SCOPE)
endfunction()
