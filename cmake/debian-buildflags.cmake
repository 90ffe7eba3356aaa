# Release builds on Debian take the distribution's compiler and linker flags,
# hardening included (stack protector, fortified calls, read-only relocations
# bound at start), as a package built by Debian itself would.
option(VELMORA_DEBIAN_BUILDFLAGS "Build releases with the flags of dpkg-buildflags" ON)
if(VELMORA_DEBIAN_BUILDFLAGS AND CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT CMAKE_CROSSCOMPILING)
    find_program(DPKG_BUILDFLAGS dpkg-buildflags)
    if(DPKG_BUILDFLAGS)
        foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
            execute_process(
                COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                        ${DPKG_BUILDFLAGS} --get ${kind}
                OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
            separate_arguments(flags UNIX_COMMAND "${flags}")
            # The package is stripped, so debug information would only slow
            # the build down.
            list(REMOVE_ITEM flags -g)
            if(kind STREQUAL LDFLAGS)
                add_link_options(${flags})
            else()
                add_compile_options(${flags})
            endif()
        endforeach()
    else()
        message(STATUS "dpkg-buildflags not found: release built without Debian's flags")
    endif()
endif()
