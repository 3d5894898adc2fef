# Run by CPack after it has installed the program folder into the package's tree (see
# Packaging.cmake): adds the launcher, the desktop entry and the icon beside /opt/wayfend.
# Plain copies: file(INSTALL) would put them under DESTDIR a second time.
if(NOT DEFINED CPACK_TEMPORARY_INSTALL_DIRECTORY OR NOT DEFINED CPACK_WAYFEND_PACKAGING_DIR)
    message(FATAL_ERROR "StageDesktopFiles.cmake runs inside cpack only")
endif()

set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
if(NOT EXISTS "${root}${CPACK_PACKAGING_INSTALL_PREFIX}/wayfend.sha256")
    message(FATAL_ERROR "no program folder in the package's tree: ${root}${CPACK_PACKAGING_INSTALL_PREFIX}")
endif()

file(MAKE_DIRECTORY "${root}/usr/bin")
file(CREATE_LINK "${CPACK_PACKAGING_INSTALL_PREFIX}/wayfend" "${root}/usr/bin/wayfend" SYMBOLIC)
file(COPY "${CPACK_WAYFEND_PACKAGING_DIR}/wayfend.desktop"
    DESTINATION "${root}/usr/share/applications"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(COPY "${CPACK_WAYFEND_PACKAGING_DIR}/wayfend.svg"
    DESTINATION "${root}/usr/share/icons/hicolor/scalable/apps"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
