# Checks the application manifest of a built Windows program: resource 1 of
# type 24 (RT_MANIFEST), holding the UTF-8 code page, long paths, the DPI
# awareness the program sets in code, and the supported systems.
# Usage: cmake -DEXE=program.exe -DOBJDUMP=objdump -DSTRINGS=strings -P check_manifest.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT EXE OR NOT OBJDUMP OR NOT STRINGS)
    message(FATAL_ERROR "usage: cmake -DEXE=program.exe -DOBJDUMP=objdump -DSTRINGS=strings -P check_manifest.cmake")
endif()

execute_process(COMMAND ${OBJDUMP} -p "${EXE}" OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p failed on ${EXE}")
endif()
# The resource directory: a type entry 0x18 whose name table holds ID 1.
if(NOT dump MATCHES "Entry: ID: 0x000018, Value: [^\n]*\n[^\n]*Name Table[^\n]*\n[^\n]*Entry: ID: 0x000001,")
    message(FATAL_ERROR "${EXE} has no manifest resource 1")
endif()

# The manifest is stored as its own UTF-8 text.
execute_process(COMMAND ${STRINGS} -n 8 "${EXE}" OUTPUT_VARIABLE text RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${STRINGS} failed on ${EXE}")
endif()
set(failed FALSE)
foreach(entry
        "<activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">UTF-8</activeCodePage>"
        "<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true</longPathAware>"
        "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true</dpiAware>"
        "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>"
        "<supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>"
        "<supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>"
        "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"
        "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>")
    string(FIND "${text}" "${entry}" at)
    if(at EQUAL -1)
        message(SEND_ERROR "${EXE}: the manifest lacks ${entry}")
        set(failed TRUE)
    endif()
endforeach()
if(failed)
    message(FATAL_ERROR "manifest check failed")
endif()
