# Fails when a test's name would make a line of the test run wider than the limit.
# CTest pads every result line to its longest test name, so one long name widens the
# whole run. The names are the ones CTest itself lists for the build folder (`ctest -N`),
# the cases of every test binary included; a list without a single case of a test
# binary, or with a binary whose cases could not be listed, fails as well, since then
# the names checked are not the names that run.
# Run: cmake -DBUILD=<build dir> -DCTEST=<ctest> [-DLIMIT=100] -P this.

cmake_minimum_required(VERSION 3.20)

if(NOT BUILD OR NOT CTEST)
    message(FATAL_ERROR "TestLineWidth: give -DBUILD=<build dir> and -DCTEST=<ctest>")
endif()
if(NOT LIMIT)
    set(LIMIT 100)
endif()

execute_process(COMMAND "${CTEST}" -N --test-dir "${BUILD}"
    OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "TestLineWidth: `ctest -N` in ${BUILD} failed (${failed})")
endif()

string(REGEX MATCHALL "Test +#[0-9]+: [^\n]+" entries "${listing}")
set(names "")
foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^Test +#[0-9]+: " "" name "${entry}")
    list(APPEND names "${name}")
endforeach()
list(LENGTH names count)

# A binary whose cases could not be listed stands in the list as <binary>_NOT_BUILT.
set(cases 0)
foreach(name IN LISTS names)
    if(name MATCHES "_NOT_BUILT$")
        message(FATAL_ERROR "TestLineWidth: ${name}: the cases of a test binary are missing")
    endif()
    if(name MATCHES "^[A-Za-z0-9_/]+\\.[A-Za-z0-9_]+")
        math(EXPR cases "${cases} + 1")
    endif()
endforeach()
if(cases EQUAL 0)
    message(FATAL_ERROR "TestLineWidth: `ctest -N` listed no test case in ${BUILD}, "
                        "so there are no names to check")
endif()

# A result line: "<i>/<count> Test #<n>: <name> .... ***Failed  123.45 sec". The three
# numbers are as wide as the count; the name's field is the longest name (30 at least)
# and four more; the status and the time take 21 columns.
string(LENGTH "${count}" digits)
math(EXPR fixed "3 * ${digits} + 10 + 4 + 21")
math(EXPR longest "${LIMIT} - ${fixed}")
set(widest 30)
set(over 0)
foreach(name IN LISTS names)
    string(LENGTH "${name}" length)
    if(length GREATER widest)
        set(widest ${length})
    endif()
    if(length GREATER longest)
        math(EXPR over "${over} + 1")
        message(STATUS "too long (${length} > ${longest}): ${name}")
    endif()
endforeach()
math(EXPR line "${fixed} + ${widest}")
message(STATUS "${count} tests, ${cases} named Suite.Case; the widest result line is "
               "${line} columns (limit ${LIMIT}, so a name takes at most ${longest})")
if(over GREATER 0)
    message(FATAL_ERROR "TestLineWidth: ${over} test names make the run wider than "
                        "${LIMIT} columns; shorten them so that each still says what it checks")
endif()
