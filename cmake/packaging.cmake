# The Debian package that `cpack -G DEB` makes from an installed release
# build. The files it ships beyond the program are installed by app/linux.
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Velmora developers")
set(CPACK_PACKAGE_CONTACT "The Velmora developers <velmora@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://example.org/velmora")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "change the letter case of file names")
set(CPACK_PACKAGE_DESCRIPTION
    "Velmora is a small desktop utility for people who prepare files for web
sites. Pick a folder, and one click renames every plain file in it to all
lower case or all upper case, then lists the new names, numbered.

It never overwrites a file: a file whose new name another file already
holds keeps its old one. Folders, hidden files and the folder itself keep
their names. It works on case-sensitive and case-insensitive file systems
alike.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt finds these faces through fontconfig; without the condensed one the
# About text no longer fits its box.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-dejavu-extra")
if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/nsis-per-user.cmake)
endif()
include(CPack)
