# Run by ctest (see LumicraftTestSuites.cmake): writes one add_test per suite of
# ${lumicraft_program} into ${lumicraft_list_file}, unless that is newer than the program and
# than the settings in ${lumicraft_include_file}, and includes it.

if(NOT EXISTS "${lumicraft_list_file}" OR "${lumicraft_program}" IS_NEWER_THAN "${lumicraft_list_file}"
   OR "${lumicraft_include_file}" IS_NEWER_THAN "${lumicraft_list_file}")
  execute_process(COMMAND "${lumicraft_program}" --gtest_list_tests
    OUTPUT_VARIABLE listing ERROR_QUIET RESULT_VARIABLE listing_result)
  set(entries "")
  if(listing_result EQUAL 0)
    string(REPLACE "\n" ";" lines "${listing}")
    foreach(line IN LISTS lines)
      # Suite lines end in a dot, optionally followed by a "# TypeParam = ..." remark; case
      # lines are indented.
      if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( .*)?$")
        set(suite "${CMAKE_MATCH_1}")
        set(labels "")
        list(FIND lumicraft_tool_suites "${suite}" tool_suite)  # ctest runs this without policies
        if(tool_suite GREATER -1)
          set(labels " LABELS tool-checks")
        endif()
        string(APPEND entries
          "add_test([=[${lumicraft_name}.${suite}]=] [=[${lumicraft_program}]=] [=[--gtest_filter=${suite}.*]=])\n"
          "set_tests_properties([=[${lumicraft_name}.${suite}]=] PROPERTIES ENVIRONMENT [=[${lumicraft_environment}]=]${labels})\n")
      endif()
    endforeach()
  endif()
  if(entries STREQUAL "")
    # The program could not list its suites: one entry that runs the listing again, so ctest
    # shows the failure and its output. Not written to the list file, so the next run retries.
    add_test("${lumicraft_name}.list" "${lumicraft_program}" --gtest_list_tests)
    return()
  endif()
  file(WRITE "${lumicraft_list_file}" "${entries}")
endif()
include("${lumicraft_list_file}")
