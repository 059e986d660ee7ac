# The fuzzing build: clang only, configured with -DLUMICRAFT_FUZZ=ON.
# Every target of ours is compiled with libFuzzer's coverage (-fsanitize=fuzzer-no-link) and
# AddressSanitizer, so a fuzz target's feedback reaches into the decoders of the libraries it
# links, not only into its own harness. The harnesses themselves (tests/fuzz) add
# -fsanitize=fuzzer, which brings libFuzzer's main. Without this option tests/fuzz builds
# the harnesses with the seed-and-mutation replay driver as ctests.
option(LUMICRAFT_FUZZ "Clang build with libFuzzer coverage and AddressSanitizer" OFF)

if(LUMICRAFT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT CMAKE_C_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "LUMICRAFT_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
  # Programs other than the harnesses (unit tests, probes) get the sanitizer runtime, which
  # also answers the coverage callbacks.
  add_link_options(-fsanitize=address)
endif()
