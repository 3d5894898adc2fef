# Fails the build when a file of the core library includes a header of another layer. With one
# include root every header is reachable by its path, so the layering is checked here: core's
# files include only "core/..." of the project's own headers. The core target has no GTK or
# WebKit include flags either, so <gtkmm.h> or <webkit2/webkit2.h> cannot be reached from it.
#   cmake -DCORE_DIR=<src/core> -DSTAMP=<file> -P CheckCoreIncludes.cmake
file(GLOB_RECURSE core_files "${CORE_DIR}/*.h" "${CORE_DIR}/*.cpp")
set(offences "")
foreach(core_file IN LISTS core_files)
    file(STRINGS "${core_file}" include_lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(include_line IN LISTS include_lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" included "${include_line}")
        if(NOT included MATCHES "^core/" OR included MATCHES "\\.\\.")
            file(RELATIVE_PATH shown "${CORE_DIR}" "${core_file}")
            string(APPEND offences "\n  core/${shown}: #include \"${included}\"")
        endif()
    endforeach()
endforeach()
if(offences)
    message(FATAL_ERROR "The core library includes only core headers (\"core/...\"):${offences}")
endif()
file(TOUCH "${STAMP}")
