# What every release artefact says about itself, taken from one place: the version in project()
# for the Debian package, the Windows zip, its installer and quillet.exe's version resource.
set(QUILLET_PUBLISHER "Quillet" CACHE STRING "Publisher named by the Windows program and installer")

# A Windows version resource has four numbers; the ones project() leaves out are 0.
set(QUILLET_VERSION_PARTS "")
foreach(part MAJOR MINOR PATCH TWEAK)
    if("${PROJECT_VERSION_${part}}" STREQUAL "")
        list(APPEND QUILLET_VERSION_PARTS 0)
    else()
        list(APPEND QUILLET_VERSION_PARTS ${PROJECT_VERSION_${part}})
    endif()
endforeach()
list(JOIN QUILLET_VERSION_PARTS "," QUILLET_VERSION_COMMAS)
list(JOIN QUILLET_VERSION_PARTS "." QUILLET_VERSION_QUAD)

# The Windows downloads, made in the Windows build's folder.
set(QUILLET_WINDOWS_ZIP_NAME quillet-windows-x86_64.zip)
set(QUILLET_WINDOWS_INSTALLER_NAME quillet-windows-x86_64-setup.exe)
