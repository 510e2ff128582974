# Removes exactly the files an install manifest lists (cmake -DMANIFEST=... -P), then the
# program's own folders (those named tolvan, such as lib/tolvan and share/doc/tolvan) if
# nothing else is left in them. Anything the install did not write, such as a saved
# PingLog.txt, stays, and so do shared folders, which may have been there before.
if(NOT DEFINED MANIFEST OR NOT EXISTS "${MANIFEST}")
    message(FATAL_ERROR "Nothing to uninstall: no install manifest at '${MANIFEST}'")
endif()

file(STRINGS "${MANIFEST}" installed)
set(own_folders "")
foreach(file IN LISTS installed)
    # A symbolic link counts as present even when what it points at is already gone.
    if(IS_SYMLINK "${file}" OR EXISTS "${file}")
        message(STATUS "Removing ${file}")
        file(REMOVE "${file}")
    endif()
    get_filename_component(folder "${file}" DIRECTORY)
    get_filename_component(folder_name "${folder}" NAME)
    if(folder_name STREQUAL "tolvan")
        list(APPEND own_folders "${folder}")
    endif()
endforeach()

list(REMOVE_DUPLICATES own_folders)
foreach(folder IN LISTS own_folders)
    if(IS_DIRECTORY "${folder}")
        file(GLOB left "${folder}/*")
        if(left)
            message(STATUS "Keeping ${folder}: it still holds ${left}")
        else()
            # rmdir, which refuses a folder that is not empty, whatever the glob missed.
            execute_process(COMMAND rmdir "${folder}")
        endif()
    endif()
endforeach()
