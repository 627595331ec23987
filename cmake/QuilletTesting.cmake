include(GoogleTest)

# quillet_add_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [QT])
# One GoogleTest binary; its cases are registered with CTest one by one (cross-built: the binary
# as one test, run through the emulator).
# QT runs the binary on Qt's offscreen platform, so widget tests need no display.
function(quillet_add_test name)
    cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    # Only properties with a value: an empty one would shift the rest of the list.
    set(properties "")
    if(ARG_LABELS)
        list(APPEND properties LABELS "${ARG_LABELS}")
    endif()
    if(ARG_QT)
        list(APPEND properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
    if(CMAKE_CROSSCOMPILING)
        # Each start under Wine costs a good part of a second: one CTest test per binary.
        add_test(NAME ${name} COMMAND ${name})
        if(properties)
            set_tests_properties(${name} PROPERTIES ${properties})
        endif()
        return()
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ${properties})
endfunction()
