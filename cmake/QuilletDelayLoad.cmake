# Delay-loaded system DLLs for a Windows executable: each named DLL is loaded the first time one of
# its functions is called instead of before the program's first line. The delay-import library of
# a DLL exports every function of the toolchain's own import library (so no call can slip back to
# a plain import) and takes the import library's place on the executable's link line.
#
#   quillet_delay_load(TARGET dll...)
find_program(QUILLET_DLLTOOL NAMES ${QUILLET_MINGW_PREFIX}-dlltool dlltool REQUIRED)
find_program(QUILLET_NM NAMES ${QUILLET_MINGW_PREFIX}-nm nm REQUIRED)

# The functions an import library imports: each has both its import pointer and its thunk.
function(_quillet_imported_functions implib out)
    execute_process(COMMAND ${QUILLET_NM} -g ${implib} OUTPUT_VARIABLE symbols
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "[^\n]* I __imp_[^\n]*" pointers "${symbols}")
    string(REGEX MATCHALL "[^\n]* T [^\n]*" thunks "${symbols}")
    list(TRANSFORM pointers REPLACE ".* I __imp_" "")
    list(TRANSFORM thunks REPLACE ".* T " "")
    set(functions)
    foreach(name IN LISTS pointers)
        if(name IN_LIST thunks)
            list(APPEND functions ${name})
        endif()
    endforeach()
    list(SORT functions)
    set(${out} ${functions} PARENT_SCOPE)
endfunction()

function(quillet_delay_load target)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/delay-load)
    file(MAKE_DIRECTORY ${folder})
    set(libraries)
    foreach(dll IN LISTS ARGN)
        find_library(QUILLET_IMPLIB_${dll} NAMES ${dll} REQUIRED NO_CMAKE_PATH
                     NO_CMAKE_ENVIRONMENT_PATH)
        _quillet_imported_functions(${QUILLET_IMPLIB_${dll}} functions)
        list(JOIN functions "\n" exports)
        file(CONFIGURE OUTPUT ${folder}/${dll}.def CONTENT "LIBRARY ${dll}.dll\nEXPORTS\n${exports}\n")
        set(library ${folder}/lib${dll}.a)
        add_custom_command(OUTPUT ${library}
            COMMAND ${QUILLET_DLLTOOL} --input-def ${folder}/${dll}.def --dllname ${dll}.dll
                    --output-delaylib ${library}
            DEPENDS ${folder}/${dll}.def
            COMMENT "Delay-import library for ${dll}.dll"
            VERBATIM)
        list(APPEND libraries ${library})
    endforeach()
    set_property(TARGET ${target} APPEND PROPERTY QUILLET_DELAY_LOADED ${ARGN})
    add_custom_target(${target}_delay_imports DEPENDS ${libraries})
    add_dependencies(${target} ${target}_delay_imports)
    # Found first for -l<dll>, before the toolchain's own folder.
    target_link_directories(${target} BEFORE PRIVATE ${folder})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${libraries})
endfunction()
