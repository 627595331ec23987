# The Windows build: GoogleTest compiled from Debian's sources with the cross compiler, and
# everything that runs a built program (CTest, test discovery) going through Wine with a prefix
# of its own inside the build folder, so a build needs no Wine set up beforehand.
set(QUILLET_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${QUILLET_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

if(CMAKE_CROSSCOMPILING)
    find_program(QUILLET_WINE NAMES wine64 wine PATHS /usr/lib/wine REQUIRED)
    set(QUILLET_WINEPREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
    # Debian's Wine makes its wineserver's socket folder under $TMPDIR: here it stays in the build.
    set(QUILLET_WINE_TMPDIR ${CMAKE_BINARY_DIR}/wine-tmp)
    file(MAKE_DIRECTORY ${QUILLET_WINE_TMPDIR})
    set(CMAKE_CROSSCOMPILING_EMULATOR
        ${CMAKE_COMMAND} -E env WINEPREFIX=${QUILLET_WINEPREFIX} TMPDIR=${QUILLET_WINE_TMPDIR}
        WINEDEBUG=-all ${QUILLET_WINE})
endif()

# Winsock 2 for core; the Unicode forms of the Windows API throughout.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
