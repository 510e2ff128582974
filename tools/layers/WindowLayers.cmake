# Counts the includes inside platform/window that run back up its layering, lists each
# one, and fails when there is any. The layer of a file is its folder, bottom up:
#   (the folder itself)  the doors: WindowServices.h, DisplayBackend.h, WindowInput.h,
#                        MessageObserver.h, FrameDamage.h and the null display
#   state/               records and their parts, queues, timers, input state, clipboard
#   table/               the owner of the state (the handle table) and the geometry read from it
#   painting/            invalidation, device contexts, the frame, presenting
#   input/               raw input turned into messages, focus and capture
#   calls/               the public calls and the default window procedure
# A file may include any file of its own layer or of one below. Includes of headers
# outside platform/window are not counted here. Only the public calls reach for the
# window table through the global (windowSystem(), findWindow()), which
# table/WindowSystem.h declares: everything else, the geometry, painting and input
# included, is handed the table or the record it works on. Run: cmake -DROOT=<source dir>
# -P this.

cmake_minimum_required(VERSION 3.20)

# The folder itself is named "doors" here.
set(layers doors state table painting input calls)
list(FIND layers calls calls_layer)

if(NOT ROOT)
    message(FATAL_ERROR "WindowLayers: give the source folder as -DROOT=<path>")
endif()
set(window_dir "${ROOT}/platform/window")

function(layer_of relative_path out)
    get_filename_component(folder "${relative_path}" DIRECTORY)
    if(folder STREQUAL "")
        set(folder doors)
    endif()
    list(FIND layers "${folder}" index)
    set(${out} ${index} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${window_dir}" "${window_dir}/*.h" "${window_dir}/*.cpp")
list(SORT sources)
set(count 0)
foreach(source IN LISTS sources)
    layer_of("${source}" from)
    if(from EQUAL -1)
        message(SEND_ERROR "platform/window/${source}: its folder is no layer")
        continue()
    endif()
    if(NOT from EQUAL calls_layer AND NOT source STREQUAL "table/WindowSystem.h")
        file(STRINGS "${window_dir}/${source}" reaches REGEX "(windowSystem|findWindow)\\(")
        foreach(line IN LISTS reaches)
            math(EXPR count "${count} + 1")
            message(STATUS "global: platform/window/${source}: ${line}")
        endforeach()
    endif()
    file(STRINGS "${window_dir}/${source}" lines REGEX "^#include \"platform/window/")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^#include \"platform/window/([^\"]+)\".*" "\\1" target "${line}")
        layer_of("${target}" to)
        if(to GREATER from)
            math(EXPR count "${count} + 1")
            message(STATUS "up: platform/window/${source} includes ${target}")
        endif()
    endforeach()
endforeach()

message(STATUS "platform/window: ${count} includes back up or reaches for the global")
if(count GREATER 0)
    message(FATAL_ERROR "platform/window: ${count} places break its layering")
endif()
