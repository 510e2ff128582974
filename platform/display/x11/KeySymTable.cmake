# Writes the legacy keysyms' characters as a C++ table, from the U+XXXX comments of the
# system's keysymdef.h (a parenthesised one marks a near match; it is taken too):
#   cmake -DKEYSYMDEF=/usr/include/X11/keysymdef.h -DOUTPUT=X11KeySymTable.inc -P KeySymTable.cmake
# Only the keysyms from 0x100 to 0xffff are written: below them a keysym is its Latin-1
# character, and from 0x1000000 it carries its code point itself. The rows are sorted by
# keysym, one row a keysym (the first definition of an alias wins); the program looks
# them up by halving.
file(STRINGS "${KEYSYMDEF}" lines
    REGEX "^#define XK_[A-Za-z0-9_]+[ \t]+0x[0-9a-fA-F]+[ \t]*/\\*[ \t]*\\(?U\\+[0-9a-fA-F]+")
set(rows "")
set(seen "")
foreach(line IN LISTS lines)
    string(REGEX MATCH "0x([0-9a-fA-F]+)[ \t]*/\\*[ \t]*\\(?U\\+([0-9a-fA-F]+)" found "${line}")
    string(TOLOWER "${CMAKE_MATCH_1}" keysym)
    string(TOLOWER "${CMAKE_MATCH_2}" character)
    string(REGEX REPLACE "^0+" "" keysym "${keysym}")
    string(LENGTH "${keysym}" digits)
    if(digits LESS 3 OR digits GREATER 4)
        continue()
    endif()
    # Four digits each, so that sorting the text sorts the numbers.
    math(EXPR padding "4 - ${digits}")
    string(REPEAT "0" ${padding} pad)
    list(FIND seen "${pad}${keysym}" before)
    if(before EQUAL -1)
        list(APPEND seen "${pad}${keysym}")
        list(APPEND rows "${pad}${keysym} ${character}")
    endif()
endforeach()
list(SORT rows)
set(text "// Written by KeySymTable.cmake from ${KEYSYMDEF}; not to be edited.\n")
set(count 0)
foreach(row IN LISTS rows)
    string(SUBSTRING "${row}" 0 4 keysym)
    string(SUBSTRING "${row}" 5 -1 character)
    string(APPEND text "{0x${keysym}, 0x${character}},\n")
    math(EXPR count "${count} + 1")
endforeach()
if(count LESS 500)
    message(FATAL_ERROR "${KEYSYMDEF} gave only ${count} keysyms with a character")
endif()
file(WRITE "${OUTPUT}" "${text}")
