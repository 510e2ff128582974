# The Debian package (`make package`), made by CPack from the install rules with /usr as
# the prefix. Library dependencies come from dpkg-shlibdeps; the fonts the program maps
# its faces to are named here, since no library link reveals them. The package sets no
# setuid bit and no capability: the post-install note says how to allow ICMP instead.
set(TOLVAN_PACKAGE_MAINTAINER "Tolvan maintainers <tolvan@localhost>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TOLVAN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small graphical ping tool made for a handheld computer")
set(CPACK_PACKAGE_DESCRIPTION
    "Tolvan sends ICMP echo requests to a host, one to 99 of them, and logs each reply\n\
with its size and round-trip time in a scrolling log, followed by packet and time\n\
statistics. Tapping the log saves it to PingLog.txt beside the program.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core")
# The access module links ATK and its bridge, the Wayland module libwayland and xkbcommon
# (so they are in Depends, though the program loads neither module unless it needs it);
# the accessibility bus and its registry are what a screen reader brings, so they are
# only recommended.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "at-spi2-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_LIST_DIR}/postinst ${CMAKE_CURRENT_LIST_DIR}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
