# The plug-in runner's test pieces: modules built from tests/plugins/runner_*.c with the plug-in
# header only (a probe of the callbacks, one that crashes while loading), and a runner that
# misbehaves on purpose. The tests find them, and the real runner, through compile definitions.
set(runner_test_plugin_dir ${CMAKE_BINARY_DIR}/test-plugins-runner)
foreach(name IN ITEMS probe loadcrash)
  add_library(runner_${name}_8bf MODULE ${PROJECT_SOURCE_DIR}/tests/plugins/runner_${name}.c)
  target_include_directories(runner_${name}_8bf PRIVATE ${PROJECT_SOURCE_DIR}/engine/filter/plugin)
  target_compile_options(runner_${name}_8bf PRIVATE -Wall -Wextra -Werror)
  set_target_properties(runner_${name}_8bf PROPERTIES PREFIX "" SUFFIX ".8bf"
    OUTPUT_NAME runner_${name} LIBRARY_OUTPUT_DIRECTORY ${runner_test_plugin_dir})
  add_dependencies(test_engine_filter runner_${name}_8bf)
endforeach()
add_executable(fake_8bf_runner ${CMAKE_CURRENT_LIST_DIR}/fake_runner.c)
target_compile_options(fake_8bf_runner PRIVATE -Wall -Wextra -Werror)
add_dependencies(test_engine_filter fake_8bf_runner lumicraft-8bf-runner)
target_compile_definitions(test_engine_filter PRIVATE
  LUMICRAFT_TEST_RUNNER="$<TARGET_FILE:lumicraft-8bf-runner>"
  LUMICRAFT_TEST_FAKE_RUNNER="$<TARGET_FILE:fake_8bf_runner>"
  LUMICRAFT_TEST_RUNNER_PROBE="$<TARGET_FILE:runner_probe_8bf>"
  LUMICRAFT_TEST_RUNNER_LOADCRASH="$<TARGET_FILE:runner_loadcrash_8bf>")
