# The Debian package of Wayfend (CPack, DEB generator): `cpack` in a build folder makes
# wayfend_<version>_<arch>.deb, which a school administrator installs with
#   apt install ./wayfend_<version>_<arch>.deb
#
# The package holds the self-contained program folder exactly as `cmake --install` lays it out,
# under /opt/wayfend (the program, its digest wayfend.sha256, wayfendctl, 1033/), and what the
# desktop needs to find it: the launcher /usr/bin/wayfend (a script that starts the program on
# X, XWayland on a Wayland desktop; the program finds its folder through /proc/self/exe), the
# desktop entry and the scalable icon; and the kiosk session: /usr/share/xsessions/wayfend.desktop
# and its launcher /usr/libexec/wayfend/wayfend-session.
#
# The program file is never changed once its digest is written (start-up refuses a program whose
# digest does not match): CPack strips nothing, and dpkg-shlibdeps only reads the file.

# A core-only build has no program to package.
if(WAYFEND_CORE_ONLY)
    return()
endif()

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "wayfend")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "the Wayfend developers")
set(CPACK_PACKAGE_CONTACT "Wayfend developers <wayfend@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "browser that shows only the websites on an allowed list")
set(CPACK_PACKAGE_DESCRIPTION
    "Wayfend is a locked-down desktop web browser for children at home, pupils in a school lab\n"
    "and visitors at a kiosk: they pick a website from a tree of allowed sites and follow links\n"
    "that stay on the list. An administrator keeps the list from inside the program, behind a\n"
    "password, or with the command-line tool wayfendctl.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")

# The program folder is the install prefix.
set(CPACK_PACKAGING_INSTALL_PREFIX "/opt/wayfend")
set(CPACK_STRIP_FILES OFF)

set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "web")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The shared libraries from dpkg-shlibdeps; beside them what the program starts or reads at run
# time: the web process sandbox, the sound's decoders, the current Public Suffix List, the
# toolkit's SVG loader for the built-in icon and artwork.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "bubblewrap, xdg-dbus-proxy, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, publicsuffix, librsvg2-common")
# The settings file and the sites list are the school's own once changed: an upgrade or a
# reinstall keeps a changed file, and removing the package leaves them (purging removes them).
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${CMAKE_CURRENT_LIST_DIR}/conffiles")
# Sharing the program folder on the local network (Network Settings) uses Samba's user shares.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "samba-common-bin")
# The kiosk session turns the X server's own keys off with setxkbmap and sets the pointer over
# the bare screen with xsetroot; it runs without them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "x11-xkb-utils, x11-xserver-utils")

# The desktop's files lie outside the program folder, so they are not install rules (which lay
# out a program folder under any prefix): they join the package's tree once CPack has installed
# the program folder into it.
set(CPACK_WAYFEND_PACKAGING_DIR "${CMAKE_CURRENT_LIST_DIR}")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/StageDesktopFiles.cmake")

include(CPack)
