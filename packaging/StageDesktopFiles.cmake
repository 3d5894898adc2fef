# Run by CPack after it has installed the program folder into the package's tree (see
# Packaging.cmake): adds the launcher, the desktop entry and the icon beside /opt/wayfend, and
# the kiosk session (its launcher and its entry in the display managers' list of sessions).
# Plain copies: file(INSTALL) would put them under DESTDIR a second time.
if(NOT DEFINED CPACK_TEMPORARY_INSTALL_DIRECTORY OR NOT DEFINED CPACK_WAYFEND_PACKAGING_DIR)
    message(FATAL_ERROR "StageDesktopFiles.cmake runs inside cpack only")
endif()

set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
if(NOT EXISTS "${root}${CPACK_PACKAGING_INSTALL_PREFIX}/wayfend.sha256")
    message(FATAL_ERROR "no program folder in the package's tree: ${root}${CPACK_PACKAGING_INSTALL_PREFIX}")
endif()

# The launchers name the installed program; the end-to-end tests fill in a program folder of
# their own the same way.
set(WAYFEND_PROGRAM "${CPACK_PACKAGING_INSTALL_PREFIX}/wayfend")
set(executable OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
configure_file("${CPACK_WAYFEND_PACKAGING_DIR}/wayfend-launcher.in" "${root}/usr/bin/wayfend" @ONLY
    FILE_PERMISSIONS ${executable})
configure_file("${CPACK_WAYFEND_PACKAGING_DIR}/wayfend-session.in" "${root}/usr/libexec/wayfend/wayfend-session"
    @ONLY FILE_PERMISSIONS ${executable})
configure_file("${CPACK_WAYFEND_PACKAGING_DIR}/wayfend-kiosk.desktop" "${root}/usr/share/xsessions/wayfend.desktop"
    COPYONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(COPY "${CPACK_WAYFEND_PACKAGING_DIR}/wayfend.desktop"
    DESTINATION "${root}/usr/share/applications"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(COPY "${CPACK_WAYFEND_PACKAGING_DIR}/wayfend.svg"
    DESTINATION "${root}/usr/share/icons/hicolor/scalable/apps"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
