# Turns a Qt Designer .ui file into a table of ControlLayout for the Win32
# windows: every child widget in creation order, with its place and size,
# visibility, cursor, hint, bitmap, font face and text; and each control's
# index in that table, by its name, for the code to use in place of names.
# Usage: cmake -DUI=Unit1.ui -DOUT=ui_layout_Unit1.h -DNAME=Unit1 -P ui_layout.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ui_reader.cmake)
velmora_read_ui("${UI}" ui)

# As a C string literal, with Windows line ends.
function(c_string out value)
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(REPLACE "\n" "\\r\\n" value "${value}")
    set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

set(rows "")
set(indices "")
foreach(name IN LISTS ui_CONTROLS)
    set(class "${ui_${name}_CLASS}")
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
    string(REPLACE ";" ", " geometry "${ui_${name}}")
    # A control that names no face takes the window's.
    set(font "${ui_${name}_FONT}")
    if(font STREQUAL "")
        set(font "${ui_FONT}")
    endif()
    c_string(hint "${ui_${name}_HINT}")
    c_string(text "${ui_${name}_TEXT}")
    string(APPEND rows "    {\"${name}\", ControlKind::${kind}, ${geometry}, ${ui_${name}_VISIBLE}, "
           "${ui_${name}_HAND}, ${hint}, \"${ui_${name}_PICTURE}\", \"${font}\",\n     ${text}},\n")
    string(APPEND indices "    ${name},\n")
endforeach()

get_filename_component(source "${UI}" NAME)
file(WRITE "${OUT}.tmp" "// Generated from ${source}; do not edit.
#pragma once

#include \"ui/win32/layout.h\"

namespace velmora::win32 {

inline constexpr ControlLayout k${NAME}Layout[] = {
${rows}};

// Each control's index in k${NAME}Layout.
namespace ${NAME} {
enum Control : int {
${indices}};
} // namespace ${NAME}

} // namespace velmora::win32
")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
