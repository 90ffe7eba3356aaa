# CPack's NSIS installer template, turned into a per-user installer: it asks
# for no administrator rights, installs below the user's own program folder,
# and keeps its Start-menu entry and uninstall record in the user's profile.

# Writes CPack's NSIS file `name` into the build with each "from|to" pair
# replaced; stops where the file has no `from` any more, that is where CMake
# changed its template.
function(velmora_nsis_file name what)
    set(template "${CMAKE_ROOT}/Modules/Internal/CPack/${name}")
    if(NOT EXISTS "${template}")
        message(FATAL_ERROR "No NSIS ${what} at ${template}")
    endif()
    file(READ "${template}" text)
    foreach(pair IN LISTS ARGN)
        string(FIND "${pair}" "|" at)
        string(SUBSTRING "${pair}" 0 ${at} from)
        math(EXPR at "${at} + 1")
        string(SUBSTRING "${pair}" ${at} -1 to)
        string(FIND "${text}" "${from}" found)
        if(found EQUAL -1)
            message(FATAL_ERROR "The NSIS ${what} has no '${from}' any more")
        endif()
        string(REPLACE "${from}" "${to}" text "${text}")
    endforeach()
    file(WRITE "${PROJECT_BINARY_DIR}/nsis/${name}" "${text}")
endfunction()

# The installer is 64-bit like the programs it carries (Debian's nsis has the
# amd64 stubs), and its PATH option is done by velmora-path.exe, with no
# limit on the PATH's length; see nsis-user-path.nsh. NSIS takes # for a
# comment as it does a semicolon, which CMake would read as a list's.
velmora_nsis_file(NSIS.template.in template
    "RequestExecutionLevel admin|RequestExecutionLevel user"
    "SetShellVarContext all|SetShellVarContext current"
    "HKLM \"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall|HKCU \"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"
    "  !define VERSION|  Target amd64-unicode\n  !define VERSION"
    "  !include Sections.nsh|  !include Sections.nsh\n  !include \"${PROJECT_BINARY_DIR}/nsis/velmora-path-tool.nsh\"\n  !include \"${CMAKE_CURRENT_LIST_DIR}/nsis-user-path.nsh\""
    "!insertmacro MUI_INSTALLOPTIONS_EXTRACT \"NSIS.InstallOptions.ini\"|!insertmacro MUI_INSTALLOPTIONS_EXTRACT \"NSIS.InstallOptions.ini\"\n    Call VelmoraPathOptionFromCommandLine"
    "    Call AddToPath|    Call VelmoraAddToPath"
    "    Call un.RemoveFromPath|    Pop $0 # taken off before the uninstall record went")

# The options page offers the user's own PATH only: a per-user install cannot
# write the system's. The all-users choice becomes an empty label, which the
# template reads as not chosen.
velmora_nsis_file(NSIS.InstallOptions.ini.in "options page"
    "Type=radiobutton\nText=Add @CPACK_PACKAGE_NAME@ to the system PATH for all users|Type=label\nText="
    "does not add its directory to the system PATH.|does not add its command-line program to your PATH."
    "Do not add @CPACK_PACKAGE_NAME@ to the system PATH|Do not add velmora-cli to the PATH"
    "Add @CPACK_PACKAGE_NAME@ to the system PATH for current user|Add velmora-cli to the PATH of your user account"
    "Create @CPACK_PACKAGE_NAME@ Desktop Icon|Put a Velmora shortcut on your desktop")
list(PREPEND CMAKE_MODULE_PATH "${PROJECT_BINARY_DIR}/nsis")

# The licence page shows the licence, with Windows line ends; the ZIP and the
# installed folder carry it too.
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" license_text)
string(REPLACE "\n" "\r\n" license_text "${license_text}")
file(WRITE "${PROJECT_BINARY_DIR}/nsis/LICENSE.txt" "${license_text}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_BINARY_DIR}/nsis/LICENSE.txt")
install(FILES "${PROJECT_BINARY_DIR}/nsis/LICENSE.txt" DESTINATION . COMPONENT program)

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
# What nsis-user-path.nsh needs to know; the uninstaller reads there whether
# the PATH entry is its to take off.
file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/nsis/velmora-path-tool.nsh" CONTENT
"!define VELMORA_PATH_TOOL \"$<TARGET_FILE:velmora-path>\"
!define VELMORA_UNINSTALL_KEY \"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}\"
")
# Explorer's menu on a folder offers to open it in Velmora, for this user.
# CPack writes these values into its configuration as they are, so a quote
# in the NSIS text is escaped once more.
set(velmora_folder_menu "Software\\\\Classes\\\\Directory\\\\shell\\\\Velmora")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS
    "WriteRegStr HKCU \\\"${velmora_folder_menu}\\\" \\\"\\\" \\\"Change case with Velmora\\\"
WriteRegStr HKCU \\\"${velmora_folder_menu}\\\" \\\"Icon\\\" \\\"$INSTDIR\\\\Velmora.exe\\\"
WriteRegStr HKCU \\\"${velmora_folder_menu}\\\\command\\\" \\\"\\\" '\\\"$INSTDIR\\\\Velmora.exe\\\" \\\"%1\\\"'")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "Call un.VelmoraRemoveFromPath
DeleteRegKey HKCU \\\"${velmora_folder_menu}\\\"")
# The options page: velmora-cli on the user's PATH (bin below the install
# folder), and a desktop shortcut, both off unless chosen.
set(CPACK_NSIS_MODIFY_PATH ON)
set(CPACK_CREATE_DESKTOP_LINKS Velmora)
