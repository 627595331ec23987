# The Debian package, made by CPack from the install rules:
#   cpack -G DEB (in a build folder), or the "package" workflow preset.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small LAN messenger that lives in the desktop's tray")
set(CPACK_PACKAGE_DESCRIPTION "\
Quillet sends short text messages between the computers of one local network, one UDP
datagram each, and steers the dial-up link of the network's gateway machine. It lives
in the desktop's tray; its icon shows whether the gateway is online.")
set(QUILLET_PACKAGE_MAINTAINER "Quillet maintainers <quillet@localhost>" CACHE STRING
    "Maintainer named in the Debian package")
set(CPACK_PACKAGE_CONTACT ${QUILLET_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies are those of the libraries the program links, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Help command opens the help file in the desktop's browser.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)

# A log-in entry under /etc is a configuration file: an administrator's change to it survives
# upgrades.
if(QUILLET_INSTALL_AUTOSTART AND IS_ABSOLUTE "${QUILLET_AUTOSTART_DIR}")
    file(WRITE ${CMAKE_BINARY_DIR}/debian-control/conffiles
         "${QUILLET_AUTOSTART_DIR}/${QUILLET_APP_ID}.desktop\n")
    set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/debian-control/conffiles)
endif()

include(CPack)
