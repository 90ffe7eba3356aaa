# Turns a Qt Designer .ui file into a table of ControlLayout for the Win32
# windows: every child widget in creation order, with its place and size,
# visibility, cursor, hint, bitmap, font face and text.
# Usage: cmake -DUI=Unit1.ui -DOUT=ui_layout_Unit1.h -DNAME=kUnit1Layout -P ui_layout.cmake
file(READ "${UI}" ui)
# Semicolons would split the list below; nothing in a layout needs them.
string(REPLACE ";" "," ui "${ui}")
string(REPLACE "<widget " ";<widget " chunks "${ui}")
list(REMOVE_AT chunks 0 1) # the preamble, and the window itself

function(xml_text out value)
    string(REPLACE "&lt;" "<" value "${value}")
    string(REPLACE "&gt;" ">" value "${value}")
    string(REPLACE "&quot;" "\"" value "${value}")
    string(REPLACE "&apos;" "'" value "${value}")
    string(REPLACE "&amp;" "&" value "${value}")
    # As a C string literal, with Windows line ends.
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(REPLACE "\n" "\\r\\n" value "${value}")
    set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

function(string_property out chunk property)
    set(value "")
    if(chunk MATCHES "<property name=\"${property}\">[ \n]*<string>([^<]*)</string>")
        set(value "${CMAKE_MATCH_1}")
    endif()
    xml_text(literal "${value}")
    set(${out} "${literal}" PARENT_SCOPE)
endfunction()

set(rows "")
foreach(chunk IN LISTS chunks)
    if(NOT chunk MATCHES "^<widget class=\"([^\"]+)\" name=\"([^\"]+)\"")
        continue()
    endif()
    set(class "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    if(class STREQUAL "velmora::qt::Image")
        set(kind Image)
    elseif(class STREQUAL "QLabel")
        set(kind Label)
    elseif(class STREQUAL "velmora::qt::Edit" OR class STREQUAL "QLineEdit")
        set(kind Edit)
    elseif(class STREQUAL "velmora::qt::ReportList")
        set(kind List)
    elseif(class STREQUAL "velmora::qt::Memo" OR class STREQUAL "QPlainTextEdit")
        set(kind Memo)
    else()
        message(FATAL_ERROR "${UI}: no Win32 control for ${class} ${name}")
    endif()
    if(NOT chunk MATCHES "<x>([0-9]+)</x>[ \n]*<y>([0-9]+)</y>[ \n]*<width>([0-9]+)</width>[ \n]*<height>([0-9]+)</height>")
        message(FATAL_ERROR "${UI}: ${name} has no geometry")
    endif()
    set(geometry "${CMAKE_MATCH_1}, ${CMAKE_MATCH_2}, ${CMAKE_MATCH_3}, ${CMAKE_MATCH_4}")
    set(visible true)
    if(chunk MATCHES "<property name=\"visible\">[ \n]*<bool>false</bool>")
        set(visible false)
    endif()
    set(hand false)
    if(chunk MATCHES "PointingHandCursor")
        set(hand true)
    endif()
    string_property(hint "${chunk}" toolTip)
    set(bitmap "\"\"")
    if(chunk MATCHES "<property name=\"picture\">[ \n]*<string>:/bitmaps/([A-Za-z0-9]+)\\.bmp</string>")
        set(bitmap "\"${CMAKE_MATCH_1}\"")
    endif()
    set(font "\"\"")
    if(chunk MATCHES "<family>([^<]*)</family>")
        set(font "\"${CMAKE_MATCH_1}\"")
    endif()
    if(kind STREQUAL Memo)
        string_property(text "${chunk}" plainText)
    else()
        string_property(text "${chunk}" text)
    endif()
    string(APPEND rows "    {\"${name}\", ControlKind::${kind}, ${geometry}, ${visible}, ${hand}, ${hint}, ${bitmap}, ${font},\n     ${text}},\n")
endforeach()

get_filename_component(source "${UI}" NAME)
file(WRITE "${OUT}.tmp" "// Generated from ${source}; do not edit.
#pragma once

#include \"ui/win32/layout.h\"

namespace velmora::win32 {

inline constexpr ControlLayout ${NAME}[] = {
${rows}};

} // namespace velmora::win32
")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
