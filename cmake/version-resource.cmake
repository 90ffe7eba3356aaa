# Links the version information and icon in app/velmora.rc into a Windows
# program. The resource compiler takes the versions and the icon's path from
# a generated header: the versions are the project's, and the icon may sit
# anywhere.
set(VELMORA_ICON "${PROJECT_SOURCE_DIR}/art/icons/velmora.ico"
    CACHE FILEPATH "The icon that the Windows programs carry")
if(NOT EXISTS "${VELMORA_ICON}")
    message(FATAL_ERROR "No icon at ${VELMORA_ICON}; set VELMORA_ICON to an .ico file")
endif()
string(REPLACE "\\" "\\\\" icon_literal "${VELMORA_ICON}")
string(REPLACE "." "," file_version_numbers "${PROJECT_VERSION}")
string(REPLACE "." "," product_version_numbers "${VELMORA_PRODUCT_VERSION}")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/velmora_resource.h
     CONTENT [[#define VELMORA_ICON_FILE "@icon_literal@"
#define VELMORA_FILE_VERSION @file_version_numbers@
#define VELMORA_FILE_VERSION_TEXT "@PROJECT_VERSION@"
#define VELMORA_PRODUCT_VERSION @product_version_numbers@
#define VELMORA_PRODUCT_VERSION_TEXT "@VELMORA_PRODUCT_VERSION@"
]])

set(VELMORA_VERSION_RC ${PROJECT_SOURCE_DIR}/app/velmora.rc)
set_source_files_properties(${VELMORA_VERSION_RC} PROPERTIES
    OBJECT_DEPENDS "${VELMORA_ICON};${PROJECT_BINARY_DIR}/velmora_resource.h")

# The application manifest rides along (app/win32/velmora.manifest).
set_source_files_properties(${PROJECT_SOURCE_DIR}/app/win32/manifest.rc PROPERTIES
    OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/app/win32/velmora.manifest)

function(velmora_add_version_resource target)
    target_sources(${target} PRIVATE ${VELMORA_VERSION_RC} ${PROJECT_SOURCE_DIR}/app/win32/manifest.rc)
    target_include_directories(${target} PRIVATE ${PROJECT_BINARY_DIR})
endfunction()
