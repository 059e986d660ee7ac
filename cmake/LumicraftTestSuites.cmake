# Registers a GoogleTest program with ctest as one entry per test suite ("<program>.<Suite>"),
# not one per case: a process per case costs more than most cases, above all under the
# sanitizers. Every case still runs, and a failing entry's output names the failing cases.
#
# The suites are listed when ctest starts, by running the program with --gtest_list_tests,
# and listed again only after the program was rebuilt.
#   lumicraft_test_suites(<target> [ENVIRONMENT <NAME=value...>] [TOOL_SUITES <suites...>])
# TOOL_SUITES names the suites whose time goes to outside tools (ImageMagick and the like): they
# carry the label tool-checks, which the sanitizer pass leaves out.

set(LUMICRAFT_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/LumicraftTestSuitesList.cmake)

function(lumicraft_test_suites target)
  cmake_parse_arguments(ARG "" "" "ENVIRONMENT;TOOL_SUITES" ${ARGN})
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(lumicraft_program \"$<TARGET_FILE:${target}>\")
set(lumicraft_name \"${target}\")
set(lumicraft_environment \"${ARG_ENVIRONMENT}\")
set(lumicraft_tool_suites \"${ARG_TOOL_SUITES}\")
set(lumicraft_list_file \"${list_file}\")
set(lumicraft_include_file \"${include_file}\")
include(\"${LUMICRAFT_TEST_SUITES_SCRIPT}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
