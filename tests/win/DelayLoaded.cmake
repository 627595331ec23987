cmake_minimum_required(VERSION 3.25)
# Fails unless each of DLLS (a ;-list) is left out of EXE's import table, which the system loads
# before the program's first line, and is named in the executable for loading on first use.
#   cmake -DOBJDUMP=... -DEXE=... -DDLLS=... -P DelayLoaded.cmake
execute_process(COMMAND ${OBJDUMP} -p ${EXE} OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "DLL Name: [^\n]+" imported "${headers}")
string(TOLOWER "${imported}" imported)
file(STRINGS ${EXE} names REGEX "\\.dll$")
string(TOLOWER "${names}" names)
foreach(dll IN LISTS DLLS)
    string(TOLOWER "${dll}.dll" name)
    if("dll name: ${name}" IN_LIST imported)
        message(SEND_ERROR "${name} is imported at start-up")
    endif()
    if(NOT name IN_LIST names)
        message(SEND_ERROR "${name} is not named in ${EXE} at all")
    endif()
endforeach()
message(STATUS "start-up imports: ${imported}")
