# Fails when a library of the program outside the application object holds a process-wide
# mutable variable: every data symbol of the program's own (nm's b, B, d, D, u, V) in a writable
# section (.data, .bss and their thread-local kinds, but not what relocation leaves read-only) of
# the libraries given is reported, except those that the kept-statics file lets stay, each for
# the reason written there (a constant computed once, GObject's type registration, a signal
# handler's flag). The program's
# state belongs to the application, which hands it to the windows and views it creates.
#   cmake -DNM=<nm> -DLIBRARIES=<a|b|...> -DKEPT=<kept-statics.txt> -P CheckProgramGlobals.cmake
file(STRINGS "${KEPT}" kept_lines REGEX "^[^#].*")
set(kept_patterns "")
foreach(line IN LISTS kept_lines)
    string(REGEX REPLACE "[ \t]+#.*$" "" pattern "${line}")
    string(STRIP "${pattern}" pattern)
    if(pattern)
        list(APPEND kept_patterns "${pattern}")
    endif()
endforeach()

string(REPLACE "|" ";" LIBRARIES "${LIBRARIES}")
set(offences "")
foreach(library IN LISTS LIBRARIES)
    execute_process(COMMAND "${NM}" -C --defined-only --format=sysv "${library}"
        OUTPUT_VARIABLE listing RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "nm could not read ${library}")
    endif()
    get_filename_component(shown_library "${library}" NAME_WE)
    string(REPLACE "\n" ";" listing "${listing}")
    foreach(entry IN LISTS listing)
        # name|value|class|type|size|line|section. Only writable sections count: the data that
        # relocation leaves read-only (a constexpr table of pointers) is a constant, and so is a
        # unique symbol in .rodata (an inline constexpr variable, as an unoptimised build keeps it).
        if(NOT entry MATCHES "^([^|]+)\\|[0-9a-f]*\\| *[bBdDuV] *\\|[^|]*\\|[^|]*\\|[^|]*\\|([^|]*)$")
            continue()
        endif()
        string(STRIP "${CMAKE_MATCH_1}" symbol)
        set(section "${CMAKE_MATCH_2}")
        if(NOT section MATCHES "^\\.(data|bss|tdata|tbss)" OR section MATCHES "^\\.data\\.rel\\.ro")
            continue()
        endif()
        # The program's own variables; the compiler's and the standard library's are not ours.
        if(NOT symbol MATCHES "^wayfend::")
            continue()
        endif()
        set(is_kept FALSE)
        foreach(pattern IN LISTS kept_patterns)
            if(symbol MATCHES "${pattern}")
                set(is_kept TRUE)
                break()
            endif()
        endforeach()
        if(NOT is_kept)
            list(APPEND offences "${shown_library}: ${symbol}")
        endif()
    endforeach()
endforeach()
if(offences)
    list(REMOVE_DUPLICATES offences)
    list(JOIN offences "\n  " offences)
    message(FATAL_ERROR "Outside the application object no library holds a process-wide mutable variable: "
        "hand it to whoever needs it instead (the program's state: core/state/ProgramState.h), or, for a constant "
        "computed once, add it with its reason to ${KEPT}:\n  ${offences}")
endif()
