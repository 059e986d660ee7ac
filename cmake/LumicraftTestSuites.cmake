# Registers a GoogleTest program with ctest as one entry per run of up to
# LUMICRAFT_SUITES_PER_ENTRY test suites in a row ("<program>.<First>..<Last>"), not one per
# case or per suite: a process start costs more than most suites, above all under the sanitizers
# (a test program with the main window's code starts in about 0.8 s there). Every case still runs,
# and a failing entry's output names the failing cases. The suites of one program therefore leave
# no state behind for the next: each program also passes run whole.
#
# The suites are listed when ctest starts, by running the program with --gtest_list_tests,
# and listed again only after the program was rebuilt.
#   lumicraft_test_suites(<target> [ENVIRONMENT <NAME=value...>] [TOOL_SUITES <suites...>]
#                         [ALONE_MATCHING <regex>] [WAITING_MATCHING <regex>])
# TOOL_SUITES names the suites whose time goes to outside tools (ImageMagick and the like): they
# carry the label tool-checks, which the sanitizer pass leaves out, and share entries only with
# each other. Suites matching ALONE_MATCHING (the long ones) get an entry each, so that ctest can
# start them first and spread them over the cores. Suites matching WAITING_MATCHING (alone ones
# that spend most of their time waiting for timers, windows or other processes) take one test
# slot instead of two (LUMICRAFT_TEST_SLOTS_PER_CORE), so that two of them share a core.

set(LUMICRAFT_SUITES_PER_ENTRY 10)
# ctest's parallel level counts slots: scripts/test.sh runs two per core, an entry takes two
# (PROCESSORS 2), one that mostly waits takes one.
set(LUMICRAFT_TEST_SLOTS_PER_CORE 2)
# Marks tests of the calling folder that mostly wait (for timers, windows, other processes):
# they take one slot (tests/slots/CMakeLists.txt gives every other test a core's slots).
function(lumicraft_waiting_tests)
  set_tests_properties(${ARGN} PROPERTIES PROCESSORS 1)
  set_property(GLOBAL APPEND PROPERTY LUMICRAFT_WAITING_TESTS ${ARGN})
endfunction()

set(LUMICRAFT_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/LumicraftTestSuitesList.cmake)

function(lumicraft_test_suites target)
  cmake_parse_arguments(ARG "" "ALONE_MATCHING;WAITING_MATCHING" "ENVIRONMENT;TOOL_SUITES" ${ARGN})
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(lumicraft_program \"$<TARGET_FILE:${target}>\")
set(lumicraft_name \"${target}\")
set(lumicraft_environment \"${ARG_ENVIRONMENT}\")
set(lumicraft_tool_suites \"${ARG_TOOL_SUITES}\")
set(lumicraft_suites_per_entry ${LUMICRAFT_SUITES_PER_ENTRY})
set(lumicraft_alone_matching [=[${ARG_ALONE_MATCHING}]=])
set(lumicraft_waiting_matching [=[${ARG_WAITING_MATCHING}]=])
set(lumicraft_slots_per_core ${LUMICRAFT_TEST_SLOTS_PER_CORE})
set(lumicraft_list_file \"${list_file}\")
set(lumicraft_include_file \"${include_file}\")
include(\"${LUMICRAFT_TEST_SUITES_SCRIPT}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
