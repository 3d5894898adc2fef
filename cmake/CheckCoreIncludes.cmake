# Fails the build when a file of the core library includes a header of another layer, or a header
# of a folder of core above its own. With one include root every header is reachable by its path,
# so the layering is checked here: core's files include only "core/..." of the project's own
# headers, and each folder of core only its own headers and those of the folders below it, in
# the order of core_folders (bottom first). The core target has no GTK or WebKit include flags
# either, so <gtkmm.h> or <webkit2/webkit2.h> cannot be reached from it.
#   cmake -DCORE_DIR=<src/core> -DSTAMP=<file> -P CheckCoreIncludes.cmake
set(core_folders support settings log sites guard admin frame state)

file(GLOB_RECURSE core_files "${CORE_DIR}/*.h" "${CORE_DIR}/*.cpp")
set(offences "")
set(upward "")
foreach(core_file IN LISTS core_files)
    file(RELATIVE_PATH shown "${CORE_DIR}" "${core_file}")
    string(REGEX MATCH "^[^/]+" folder "${shown}")
    list(FIND core_folders "${folder}" level)
    if(level EQUAL -1)
        string(APPEND upward "\n  core/${shown}: folder \"${folder}\" has no place in core_folders of this check")
    endif()
    file(STRINGS "${core_file}" include_lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(include_line IN LISTS include_lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" included "${include_line}")
        if(NOT included MATCHES "^core/" OR included MATCHES "\\.\\.")
            string(APPEND offences "\n  core/${shown}: #include \"${included}\"")
            continue()
        endif()
        string(REGEX REPLACE "^core/([^/]+)/.*$" "\\1" included_folder "${included}")
        list(FIND core_folders "${included_folder}" included_level)
        if(level GREATER -1 AND (included_level EQUAL -1 OR included_level GREATER level))
            string(APPEND upward "\n  core/${shown}: #include \"${included}\"")
        endif()
    endforeach()
endforeach()
if(offences)
    message(FATAL_ERROR "The core library includes only core headers (\"core/...\"):${offences}")
endif()
if(upward)
    list(JOIN core_folders " < " order)
    message(FATAL_ERROR "A folder of core includes only its own headers and those of the folders below it "
        "(${order}; cmake/CheckCoreIncludes.cmake):${upward}")
endif()
file(TOUCH "${STAMP}")
