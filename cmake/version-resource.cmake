# Links the version information and icon in app/velmora.rc into a Windows
# program. The resource compiler takes the icon's path from a generated
# header, so the icon may sit anywhere.
set(VELMORA_ICON "${PROJECT_SOURCE_DIR}/art/icons/velmora.ico"
    CACHE FILEPATH "The icon that the Windows programs carry")
if(NOT EXISTS "${VELMORA_ICON}")
    message(FATAL_ERROR "No icon at ${VELMORA_ICON}; set VELMORA_ICON to an .ico file")
endif()
string(REPLACE "\\" "\\\\" icon_literal "${VELMORA_ICON}")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/velmora_icon.h
     CONTENT "#define VELMORA_ICON_FILE \"@icon_literal@\"\n")

set(VELMORA_VERSION_RC ${PROJECT_SOURCE_DIR}/app/velmora.rc)
set_source_files_properties(${VELMORA_VERSION_RC} PROPERTIES
    OBJECT_DEPENDS "${VELMORA_ICON};${PROJECT_BINARY_DIR}/velmora_icon.h")

function(velmora_add_version_resource target)
    target_sources(${target} PRIVATE ${VELMORA_VERSION_RC})
    target_include_directories(${target} PRIVATE ${PROJECT_BINARY_DIR})
endfunction()
