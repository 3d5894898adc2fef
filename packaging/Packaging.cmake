# The Debian package of Wayfend (CPack, DEB generator): `cpack` in a build folder makes
# wayfend_<version>_<arch>.deb, which a school administrator installs with
#   apt install ./wayfend_<version>_<arch>.deb
#
# The package holds the self-contained program folder as `cmake --install --strip` lays it out,
# under /opt/wayfend (the program, its digest wayfend.sha256, wayfendctl, locale/, 1033/), and what the
# desktop and Debian need beside it (StagePackageFiles.cmake): the launcher /usr/bin/wayfend (a
# script that starts the program on X, XWayland on a Wayland desktop; the program finds its
# folder through /proc/self/exe), wayfendctl on the PATH, the desktop entry, the icon in the
# usual sizes, the AppStream metadata, the manual pages, the copyright file and the changelog;
# and the kiosk session: /usr/share/xsessions/wayfend.desktop and its launcher
# /usr/libexec/wayfend/wayfend-session.
#
# The settings file and the sites list in 1033/ are the administrator's: the package holds their
# defaults in /usr/share/wayfend, and its maintainer scripts (packaging/debian/) put them into
# the program folder at the first install, keep them across upgrades and removals, and delete
# them at purge.

# A core-only build has no program to package.
if(WAYFEND_CORE_ONLY)
    return()
endif()

# The program's icon in the sizes of the hicolor theme, drawn from its SVG at build time.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(WAYFEND_ICON_SIZES 16 24 32 48 64 128 256)
set(icon_dir ${CMAKE_BINARY_DIR}/packaging/icons)
set(icon_files)
foreach(size IN LISTS WAYFEND_ICON_SIZES)
    set(icon ${icon_dir}/${size}x${size}/wayfend.png)
    add_custom_command(OUTPUT ${icon}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}/${size}x${size}
        COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${icon}
            ${CMAKE_CURRENT_LIST_DIR}/wayfend.svg
        DEPENDS ${CMAKE_CURRENT_LIST_DIR}/wayfend.svg
        VERBATIM)
    list(APPEND icon_files ${icon})
endforeach()
add_custom_target(wayfend_icons ALL DEPENDS ${icon_files})

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "wayfend")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "the Wayfend developers")
set(CPACK_PACKAGE_CONTACT "Wayfend developers <wayfend@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "browser that shows only the websites on an allowed list")
set(CPACK_PACKAGE_DESCRIPTION
    "Wayfend is a locked-down desktop web browser for children at home, pupils\n"
    "in a school lab and visitors at a kiosk: they pick a website from a tree of\n"
    "allowed sites and follow links that stay on the list. An administrator keeps\n"
    "the list from inside the program, behind a password, or with the\n"
    "command-line tool wayfendctl.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")

# The program folder is the install prefix.
set(CPACK_PACKAGING_INSTALL_PREFIX "/opt/wayfend")
# Stripping happens in the install rules (CMAKE_INSTALL_DO_STRIP), before the install writes the
# program file's digest: the installed program is the stripped one and passes its start-up check.
# dpkg-shlibdeps only reads the files.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_COMPRESSION_TYPE "xz")
set(CPACK_DEBIAN_PACKAGE_SECTION "web")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The shared libraries from dpkg-shlibdeps; beside them what the program starts or reads at run
# time: the web process sandbox, the sound's decoders, the current Public Suffix List, the
# toolkit's SVG loader for the built-in icon and artwork, and Poppler, which the print preview
# loads when it is first shown.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "bubblewrap, xdg-dbus-proxy, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, publicsuffix, librsvg2-common, libpoppler-glib8")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    "${CMAKE_CURRENT_LIST_DIR}/debian/preinst;${CMAKE_CURRENT_LIST_DIR}/debian/postinst;${CMAKE_CURRENT_LIST_DIR}/debian/prerm;${CMAKE_CURRENT_LIST_DIR}/debian/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Sharing the program folder on the local network (Network Settings) uses Samba's user shares.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "samba-common-bin")
# The kiosk session turns the X server's own keys off with setxkbmap and sets the pointer over
# the bare screen with xsetroot; it runs without them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "x11-xkb-utils, x11-xserver-utils")

# The files outside the program folder are not install rules (which lay out a program folder
# under any prefix): they join the package's tree once CPack has installed the program folder
# into it. Once the package is made, its data archive loses its entry for /opt (PostBuildDeb.cmake).
set(CPACK_WAYFEND_PACKAGING_DIR "${CMAKE_CURRENT_LIST_DIR}")
set(CPACK_WAYFEND_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_WAYFEND_ICON_DIR "${icon_dir}")
set(CPACK_WAYFEND_ICON_SIZES "${WAYFEND_ICON_SIZES}")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/StagePackageFiles.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/PostBuildDeb.cmake")

include(CPack)
