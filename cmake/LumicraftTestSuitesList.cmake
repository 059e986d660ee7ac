# Run by ctest (see LumicraftTestSuites.cmake): writes the add_test lines of ${lumicraft_program}
# into ${lumicraft_list_file}, unless that is newer than the program and than the settings in
# ${lumicraft_include_file}, and includes it.
#
# Up to ${lumicraft_suites_per_entry} suites in a row share one entry, named
# "<program>.<first>..<last>" (a suite alone: "<program>.<suite>"); suites that match
# ${lumicraft_alone_matching} get an entry each. Tool suites share entries only with each other.

if(NOT EXISTS "${lumicraft_list_file}" OR "${lumicraft_program}" IS_NEWER_THAN "${lumicraft_list_file}"
   OR "${lumicraft_include_file}" IS_NEWER_THAN "${lumicraft_list_file}")
  # Listed in the environment its entries run in (a program may need its display to start).
  foreach(setting IN LISTS lumicraft_environment)
    if(setting MATCHES "^([^=]+)=(.*)$")
      set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  execute_process(COMMAND "${lumicraft_program}" --gtest_list_tests
    OUTPUT_VARIABLE listing ERROR_QUIET RESULT_VARIABLE listing_result)
  set(entries "")
  # Appends the entry for the suites in the named list variable, and empties it.
  macro(lumicraft_flush_suites group labels)
    list(LENGTH ${group} count)
    if(count GREATER 0)
      list(GET ${group} 0 first)
      set(entry "${lumicraft_name}.${first}")
      if(count GREATER 1)
        list(GET ${group} -1 last)
        string(APPEND entry "..${last}")
      endif()
      set(slots ${lumicraft_slots_per_core})
      if(lumicraft_waiting_matching AND count EQUAL 1 AND first MATCHES "${lumicraft_waiting_matching}")
        set(slots 1)
      endif()
      list(TRANSFORM ${group} APPEND ".*" OUTPUT_VARIABLE patterns)
      string(REPLACE ";" ":" filter "${patterns}")
      string(APPEND entries
        "add_test([=[${entry}]=] [=[${lumicraft_program}]=] [=[--gtest_filter=${filter}]=])\n"
        "set_tests_properties([=[${entry}]=] PROPERTIES ENVIRONMENT [=[${lumicraft_environment}]=]${labels}"
        " PROCESSORS ${slots})\n")
      set(${group} "")
    endif()
  endmacro()
  set(plain_suites "")
  set(tool_suites "")
  if(listing_result EQUAL 0)
    string(REPLACE "\n" ";" lines "${listing}")
    foreach(line IN LISTS lines)
      # Suite lines end in a dot, optionally followed by a "# TypeParam = ..." remark; case
      # lines are indented.
      if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( .*)?$")
        set(suite "${CMAKE_MATCH_1}")
        list(FIND lumicraft_tool_suites "${suite}" tool_suite)  # ctest runs this without policies
        if(tool_suite GREATER -1)
          list(APPEND tool_suites "${suite}")
          list(LENGTH tool_suites count)
          if(count GREATER_EQUAL lumicraft_suites_per_entry)
            lumicraft_flush_suites(tool_suites " LABELS tool-checks")
          endif()
        elseif(lumicraft_alone_matching AND suite MATCHES "${lumicraft_alone_matching}")
          set(alone_suite "${suite}")
          lumicraft_flush_suites(alone_suite "")
        else()
          list(APPEND plain_suites "${suite}")
          list(LENGTH plain_suites count)
          if(count GREATER_EQUAL lumicraft_suites_per_entry)
            lumicraft_flush_suites(plain_suites "")
          endif()
        endif()
      endif()
    endforeach()
    lumicraft_flush_suites(plain_suites "")
    lumicraft_flush_suites(tool_suites " LABELS tool-checks")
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
