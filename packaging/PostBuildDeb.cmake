# Run by CPack once it has made the package (see Packaging.cmake): takes the entry for /opt out
# of the package's data archive. dpkg removes, with the package, every folder the package lists
# and no other package does; no package lists /opt (base-files makes it on every Debian system,
# and other programs put their folders there), so dpkg would remove it with Wayfend when it is
# empty and warn that it is not empty otherwise. The preinst makes /opt where it is missing.
if(NOT DEFINED CPACK_PACKAGE_FILES)
    message(FATAL_ERROR "PostBuildDeb.cmake runs inside cpack only")
endif()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    set(work "${package}.parts")
    file(REMOVE_RECURSE "${work}")
    file(MAKE_DIRECTORY "${work}")
    execute_process(COMMAND ar x "${package}" WORKING_DIRECTORY "${work}" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ar t "${package}" OUTPUT_VARIABLE members OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" members "${members}")
    if(NOT members MATCHES "^debian-binary;control\\.tar\\.[a-z]+;data\\.tar\\.xz$")
        message(FATAL_ERROR "unexpected members in ${package}: ${members}")
    endif()
    execute_process(COMMAND python3 "${CPACK_WAYFEND_PACKAGING_DIR}/drop-opt-entry.py" data.tar.xz data.tar.xz.new
        WORKING_DIRECTORY "${work}" COMMAND_ERROR_IS_FATAL ANY)
    file(RENAME "${work}/data.tar.xz.new" "${work}/data.tar.xz")
    file(REMOVE "${package}")
    # The members in dpkg's order, with no time stamps or owners of the one who builds.
    execute_process(COMMAND ar rcD "${package}" ${members} WORKING_DIRECTORY "${work}" COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${work}")
endforeach()
