# Run by CPack after it has installed the program folder into the package's tree (see
# Packaging.cmake): moves the administrator's files out of the program folder to their defaults'
# place, and adds beside /opt/wayfend what the desktop and Debian need: the launchers, the
# desktop entries, the icons, the AppStream metadata, the manual pages, the documentation and
# the lintian overrides. Plain copies: file(INSTALL) would put them under DESTDIR a second time.
if(NOT DEFINED CPACK_TEMPORARY_INSTALL_DIRECTORY OR NOT DEFINED CPACK_WAYFEND_PACKAGING_DIR)
    message(FATAL_ERROR "StagePackageFiles.cmake runs inside cpack only")
endif()

set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
set(program_folder "${root}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${program_folder}/wayfend.sha256")
    message(FATAL_ERROR "no program folder in the package's tree: ${program_folder}")
endif()
set(packaging "${CPACK_WAYFEND_PACKAGING_DIR}")
set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(executable OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The settings file and the sites list are the administrator's, never files of the package that
# an upgrade would replace: the package holds the defaults that its postinst copies into the
# program folder.
file(MAKE_DIRECTORY "${root}/usr/share/wayfend")
foreach(name Wayfend.ini wayfend.wfd)
    file(RENAME "${program_folder}/1033/${name}" "${root}/usr/share/wayfend/${name}")
endforeach()

# The launchers name the installed program; the end-to-end tests fill in a program folder of
# their own the same way.
set(WAYFEND_PROGRAM "${CPACK_PACKAGING_INSTALL_PREFIX}/wayfend")
configure_file("${packaging}/wayfend-launcher.in" "${root}/usr/bin/wayfend" @ONLY
    FILE_PERMISSIONS ${executable})
file(CREATE_LINK "${CPACK_PACKAGING_INSTALL_PREFIX}/wayfendctl" "${root}/usr/bin/wayfendctl" SYMBOLIC)
configure_file("${packaging}/wayfend-session.in" "${root}/usr/libexec/wayfend/wayfend-session"
    @ONLY FILE_PERMISSIONS ${executable})
configure_file("${packaging}/wayfend-kiosk.desktop" "${root}/usr/share/xsessions/wayfend.desktop"
    COPYONLY FILE_PERMISSIONS ${readable})
file(COPY "${packaging}/wayfend.desktop" DESTINATION "${root}/usr/share/applications"
    FILE_PERMISSIONS ${readable})
file(COPY "${packaging}/org.wayfend.Browser.metainfo.xml" DESTINATION "${root}/usr/share/metainfo"
    FILE_PERMISSIONS ${readable})
file(COPY "${packaging}/wayfend.svg" DESTINATION "${root}/usr/share/icons/hicolor/scalable/apps"
    FILE_PERMISSIONS ${readable})
foreach(size IN LISTS CPACK_WAYFEND_ICON_SIZES)
    file(COPY "${CPACK_WAYFEND_ICON_DIR}/${size}x${size}/wayfend.png"
        DESTINATION "${root}/usr/share/icons/hicolor/${size}x${size}/apps" FILE_PERMISSIONS ${readable})
endforeach()
file(COPY "${packaging}/debian/lintian-overrides" DESTINATION "${root}/usr/share/lintian/overrides"
    FILE_PERMISSIONS ${readable})
file(RENAME "${root}/usr/share/lintian/overrides/lintian-overrides" "${root}/usr/share/lintian/overrides/wayfend")

# Manual pages and documentation, compressed as Debian does (gzip -9n: no name, no time stamp,
# so the same sources make the same package).
function(install_gzipped source target)
    get_filename_component(folder "${target}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    execute_process(COMMAND gzip -9nc "${source}" OUTPUT_FILE "${target}" COMMAND_ERROR_IS_FATAL ANY)
    file(CHMOD "${target}" PERMISSIONS ${readable})
endfunction()
set(WAYFEND_VERSION "${CPACK_PACKAGE_VERSION}")
foreach(page wayfend wayfendctl)
    set(filled "${root}-man/${page}.1")
    configure_file("${packaging}/man/${page}.1" "${filled}" @ONLY)
    install_gzipped("${filled}" "${root}/usr/share/man/man1/${page}.1.gz")
endforeach()
set(doc "${root}/usr/share/doc/wayfend")
file(COPY "${packaging}/debian/copyright" DESTINATION "${doc}" FILE_PERMISSIONS ${readable})
install_gzipped("${packaging}/debian/changelog" "${doc}/changelog.gz")
install_gzipped("${CPACK_WAYFEND_SOURCE_DIR}/README.md" "${doc}/README.md.gz")

# Folders as Debian has them, whatever the umask of the one who builds.
file(GLOB_RECURSE folders LIST_DIRECTORIES true "${root}/*")
foreach(folder IN LISTS folders)
    if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
        file(CHMOD "${folder}" PERMISSIONS ${executable})
    endif()
endforeach()
