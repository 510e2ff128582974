# Removes exactly the files an install manifest lists (cmake -DMANIFEST=... -P), then the
# program's own folder if nothing else is left in it. Anything the install did not write,
# such as a saved PingLog.txt, stays where it is.
if(NOT DEFINED MANIFEST OR NOT EXISTS "${MANIFEST}")
    message(FATAL_ERROR "Nothing to uninstall: no install manifest at '${MANIFEST}'")
endif()

file(STRINGS "${MANIFEST}" installed)
set(program_folder "")
foreach(file IN LISTS installed)
    # A symbolic link counts as present even when what it points at is already gone.
    if(IS_SYMLINK "${file}" OR EXISTS "${file}")
        message(STATUS "Removing ${file}")
        file(REMOVE "${file}")
    endif()
    if(file MATCHES "^(.*/lib/tolvan)/tolvan$")
        set(program_folder "${CMAKE_MATCH_1}")
    endif()
endforeach()

if(program_folder AND IS_DIRECTORY "${program_folder}")
    file(GLOB left "${program_folder}/*")
    if(left)
        message(STATUS "Keeping ${program_folder}: it still holds ${left}")
    else()
        file(REMOVE_RECURSE "${program_folder}")
    endif()
endif()
