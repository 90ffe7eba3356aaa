# The one reader of the windows' .ui files, on small layouts written here:
# what it reads from each control, the Win32 table made from it, and the
# layouts it refuses.
# Usage: cmake -DWORK=<scratch folder> -P ui_reader_test.cmake
cmake_minimum_required(VERSION 3.25)
set(root ${CMAKE_CURRENT_LIST_DIR}/../..)
include(${root}/cmake/ui_reader.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(expect what actual wanted)
    if(NOT actual STREQUAL wanted)
        message(SEND_ERROR "${what}: got [${actual}], want [${wanted}]")
    endif()
endfunction()

# A layout of the window and the given controls.
function(write_ui file controls)
    file(WRITE ${file} "<?xml version=\"1.0\" encoding=\"UTF-8\"?>
<ui version=\"4.0\">
 <widget class=\"QWidget\" name=\"Window\">
  <property name=\"geometry\">
   <rect>
    <x>0</x>
    <y>0</y>
    <width>320</width>
    <height>200</height>
   </rect>
  </property>
  <property name=\"font\">
   <font>
    <family>MS Sans Serif</family>
   </font>
  </property>
${controls} </widget>
</ui>
")
endfunction()

function(control_xml out class name x y extra)
    set(${out} "  <widget class=\"${class}\" name=\"${name}\">
   <property name=\"geometry\">
    <rect>
     <x>${x}</x>
     <y>${y}</y>
     <width>15</width>
     <height>21</height>
    </rect>
   </property>
${extra}  </widget>
" PARENT_SCOPE)
endfunction()

control_xml(lit velmora::qt::Image LitImage 302 2 "   <property name=\"visible\">
    <bool>false</bool>
   </property>
   <property name=\"cursor\">
    <cursorShape>PointingHandCursor</cursorShape>
   </property>
   <property name=\"toolTip\">
    <string>Close &quot;Velmora&quot; &amp; go</string>
   </property>
   <property name=\"picture\">
    <string>:/bitmaps/CloseAc.bmp</string>
   </property>
")
control_xml(label QLabel EMail 0 0 "   <property name=\"font\">
    <font>
     <family>Verdana</family>
    </font>
   </property>
   <property name=\"text\">
    <string>a&lt;b&gt;; c &amp;lt;</string>
   </property>
")
control_xml(memo velmora::qt::Memo Memo 6 7 "   <property name=\"plainText\">
    <string>First line
Second \\ line</string>
   </property>
")
write_ui(${WORK}/Good.ui "${lit}${label}${memo}")
velmora_read_ui(${WORK}/Good.ui good)
foreach(pair
        "SIZE|320;200" "FONT|MS Sans Serif" "CONTROLS|LitImage;EMail;Memo"
        "LitImage|302;2;15;21" "LitImage_CLASS|velmora::qt::Image" "LitImage_VISIBLE|false"
        "LitImage_HAND|true" "LitImage_HINT|Close \"Velmora\" & go" "LitImage_PICTURE|CloseAc"
        "LitImage_FONT|" "LitImage_TEXT|"
        "EMail|0;0;15;21" "EMail_VISIBLE|true" "EMail_HAND|false" "EMail_PICTURE|"
        "EMail_FONT|Verdana"
        "Memo|6;7;15;21" "Memo_TEXT|First line\nSecond \\ line")
    string(FIND "${pair}" "|" bar)
    string(SUBSTRING "${pair}" 0 ${bar} key)
    math(EXPR from "${bar} + 1")
    string(SUBSTRING "${pair}" ${from} -1 wanted)
    string(REPLACE "\\n" "\n" wanted "${wanted}")
    expect("good_${key}" "${good_${key}}" "${wanted}")
endforeach()
expect("good_EMail_TEXT" "${good_EMail_TEXT}" "a<b>; c &lt;") # a semicolon, whole

# The Win32 table: texts as C literals with CR LF, the window's face where a
# control names none, and each control's index.
execute_process(COMMAND ${CMAKE_COMMAND} -DUI=${WORK}/Good.ui -DOUT=${WORK}/ui_layout_Good.h
                        -DNAME=Good -P ${root}/ui/win32/ui_layout.cmake
                RESULT_VARIABLE result ERROR_VARIABLE error)
expect("the Win32 table's making" "${result}" "0")
file(READ ${WORK}/ui_layout_Good.h table)
foreach(line
        "    {\"LitImage\", ControlKind::Image, 302, 2, 15, 21, false, true, \"Close \\\"Velmora\\\" & go\", \"CloseAc\", \"MS Sans Serif\","
        "    {\"EMail\", ControlKind::Label, 0, 0, 15, 21, true, false, \"\", \"\", \"Verdana\",\n     \"a<b>; c &lt;\"},"
        "     \"First line\\r\\nSecond \\\\ line\"},"
        "inline constexpr ControlLayout kGoodLayout[] = {"
        "namespace Good {\nenum Control : int {\n    LitImage,\n    EMail,\n    Memo,\n};")
    string(FIND "${table}" "${line}" at)
    if(at EQUAL -1)
        message(SEND_ERROR "the Win32 table lacks:\n${line}\nin:\n${table}")
    endif()
endforeach()

# Layouts that stop the build, and why.
control_xml(left QLabel Left -1 0 "")
control_xml(above QLabel Above 0 -4 "")
set(nowhere "  <widget class=\"QLabel\" name=\"Nowhere\">\n  </widget>\n")
foreach(case "left|${left}|Left has no geometry of whole numbers from 0 up"
             "above|${above}|Above has no geometry of whole numbers from 0 up"
             "nowhere|${nowhere}|Nowhere has no geometry")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 name)
    list(GET case 1 controls)
    list(GET case 2 reason)
    write_ui(${WORK}/${name}.ui "${controls}")
    execute_process(COMMAND ${CMAKE_COMMAND} -DUI=${WORK}/${name}.ui -DOUT=${WORK}/${name}.h
                            -DNAME=Bad -P ${root}/ui/win32/ui_layout.cmake
                    RESULT_VARIABLE result ERROR_VARIABLE error)
    string(REGEX REPLACE "[ \n]+" " " error "${error}") # as CMake wraps it
    if(result EQUAL 0 OR NOT error MATCHES "${reason}")
        message(SEND_ERROR "${name}: want a stop saying \"${reason}\", got ${result}: ${error}")
    endif()
    if(EXISTS ${WORK}/${name}.h)
        message(SEND_ERROR "${name}: a table was written all the same")
    endif()
endforeach()
