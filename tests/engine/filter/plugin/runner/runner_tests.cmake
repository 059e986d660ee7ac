# The plug-in runner's test pieces: a module of probes built from tests/plugins/runner_*.c with
# the plug-in header only, and a runner that misbehaves on purpose. The tests find them, and the
# real runner, through compile definitions.
add_library(runner_probe_8bf MODULE ${PROJECT_SOURCE_DIR}/tests/plugins/runner_probe.c)
target_include_directories(runner_probe_8bf PRIVATE ${PROJECT_SOURCE_DIR}/engine/filter/plugin)
set_target_properties(runner_probe_8bf PROPERTIES PREFIX "" SUFFIX ".8bf" OUTPUT_NAME runner_probe
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test-plugins/runner)
add_executable(fake_8bf_runner ${CMAKE_CURRENT_LIST_DIR}/fake_runner.c)
add_dependencies(test_engine_filter runner_probe_8bf fake_8bf_runner lumicraft-8bf-runner)
target_compile_definitions(test_engine_filter PRIVATE
  LUMICRAFT_TEST_RUNNER="$<TARGET_FILE:lumicraft-8bf-runner>"
  LUMICRAFT_TEST_FAKE_RUNNER="$<TARGET_FILE:fake_8bf_runner>"
  LUMICRAFT_TEST_RUNNER_PROBE="$<TARGET_FILE:runner_probe_8bf>")
