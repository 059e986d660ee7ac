# Helpers shared by every folder's CMakeLists.txt.

include(LumicraftTestSuites)

# Warnings are errors in our own code.
function(lumicraft_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # In a unity batch every source is an included file, where g++ reads an anonymous-namespace
  # type in a class as a header's mistake; it is none in a source file. clang has no such warning.
  if(LUMICRAFT_UNITY_BUILD)
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# A shared library or module of the project exports its interface alone (hidden visibility; the
# interface carries a visibility mark) and binds its calls to its own functions, and the vtables
# that name them, inside it at link time: no definition of the same name in the program or
# another library replaces one of its own, and the loader need not look its names up at each
# start. The C++ runtime's template code it instantiates, and the static libraries it is made
# of, stay its own too (cmake/lumicraft_library_symbols.map).
function(lumicraft_own_symbols target)
  set_target_properties(${target} PROPERTIES C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden
                                             VISIBILITY_INLINES_HIDDEN ON)
  target_compile_options(${target} PRIVATE -fno-semantic-interposition)
  target_link_options(${target} PRIVATE LINKER:-Bsymbolic-functions LINKER:--exclude-libs,ALL
    LINKER:--version-script=${PROJECT_SOURCE_DIR}/cmake/lumicraft_library_symbols.map)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
               ${PROJECT_SOURCE_DIR}/cmake/lumicraft_library_symbols.map)
endfunction()

# Test code is compiled for compile speed: the code under test keeps the build's optimisation,
# the sanitizer build's checks and every assertion; only the test bodies (where most of the build
# time goes, in GoogleTest's macros) are optimised less.
function(lumicraft_test_code target)
  if(LUMICRAFT_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  else()
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Og>)
  endif()
endfunction()

# A library made of every .cpp in the calling folder (recursively).
#   lumicraft_folder_library(NAME <target> [SHARED] [LINKS <targets...>])
function(lumicraft_folder_library)
  cmake_parse_arguments(ARG "SHARED" "NAME" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(ARG_SHARED)
    add_library(${ARG_NAME} SHARED ${sources})
  else()
    add_library(${ARG_NAME} STATIC ${sources})
  endif()
  lumicraft_warnings(${ARG_NAME})
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_LINKS)
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_LINKS})
  endif()
endfunction()

# One GoogleTest executable of every *_test.cpp in the calling test folder; TOOL_SUITES,
# ALONE_MATCHING and WAITING_MATCHING as in lumicraft_test_suites.
#   lumicraft_folder_tests(NAME <target> LINKS <targets...> [TOOL_SUITES <suites...>]
#                          [ALONE_MATCHING <regex>] [WAITING_MATCHING <regex>])
function(lumicraft_folder_tests)
  cmake_parse_arguments(ARG "" "NAME;ALONE_MATCHING;WAITING_MATCHING" "LINKS;TOOL_SUITES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(${ARG_NAME} ${sources})
  lumicraft_warnings(${ARG_NAME})
  lumicraft_test_code(${ARG_NAME})
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
  lumicraft_test_suites(${ARG_NAME}
    ENVIRONMENT QT_QPA_PLATFORM=offscreen ${LUMICRAFT_LSAN_ENVIRONMENT}
    TOOL_SUITES ${ARG_TOOL_SUITES} ALONE_MATCHING "${ARG_ALONE_MATCHING}"
    WAITING_MATCHING "${ARG_WAITING_MATCHING}")
endfunction()
