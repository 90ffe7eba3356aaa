# CPack's NSIS installer template, turned into a per-user installer: it asks
# for no administrator rights, installs below the user's own program folder,
# and keeps its Start-menu entry and uninstall record in the user's profile.
set(template "${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in")
if(NOT EXISTS "${template}")
    message(FATAL_ERROR "No NSIS template at ${template}")
endif()
file(READ "${template}" nsis)
foreach(pair "RequestExecutionLevel admin=RequestExecutionLevel user"
             "SetShellVarContext all=SetShellVarContext current"
             "HKLM \"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall=HKCU \"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall")
    string(FIND "${pair}" "=" at)
    string(SUBSTRING "${pair}" 0 ${at} from)
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${pair}" ${at} -1 to)
    string(FIND "${nsis}" "${from}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "The NSIS template has no '${from}' any more")
    endif()
    string(REPLACE "${from}" "${to}" nsis "${nsis}")
endforeach()
file(WRITE "${PROJECT_BINARY_DIR}/nsis/NSIS.template.in" "${nsis}")
list(PREPEND CMAKE_MODULE_PATH "${PROJECT_BINARY_DIR}/nsis")

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Velmora)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Velmora)
# A Start-menu entry named Velmora for Velmora.exe.
set(CPACK_PACKAGE_EXECUTABLES Velmora Velmora)
set(CPACK_NSIS_INSTALL_ROOT "$LOCALAPPDATA\\\\Programs")
set(CPACK_NSIS_DISPLAY_NAME Velmora)
set(CPACK_NSIS_PACKAGE_NAME Velmora)
set(CPACK_NSIS_MUI_ICON "${VELMORA_ICON}")
set(CPACK_NSIS_MUI_UNIICON "${VELMORA_ICON}")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALLED_ICON_NAME Velmora.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
