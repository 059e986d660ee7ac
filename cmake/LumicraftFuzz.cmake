# The fuzzing build: clang only, configured with -DLUMICRAFT_FUZZ=ON.
# Every target of ours is compiled with libFuzzer's coverage (-fsanitize=fuzzer-no-link),
# AddressSanitizer and UndefinedBehaviorSanitizer, so a fuzz target's feedback reaches into the
# decoders of the libraries it links, not only into its own harness, and undefined behaviour
# (an overflowing shift, a misaligned load, a bad enum value) stops a run as a crash does. The harnesses themselves (tests/fuzz) add
# -fsanitize=fuzzer, which brings libFuzzer's main. Without this option tests/fuzz builds
# the harnesses with the seed-and-mutation replay driver as ctests.
option(LUMICRAFT_FUZZ "Clang build with libFuzzer coverage, AddressSanitizer and UBSan" OFF)

if(LUMICRAFT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT CMAKE_C_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "LUMICRAFT_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  # Programs other than the harnesses (unit tests, probes) get the sanitizer runtimes, which
  # also answer the coverage callbacks.
  add_link_options(-fsanitize=address,undefined)
endif()

# LeakSanitizer leaves out the leaks that outside libraries make on their own (listed, one frame
# each, in tests/fuzz/lsan.supp) in every test of a sanitizer build: the unit tests and the fuzz
# runs get this in their environment. Those outside libraries are built without frame pointers,
# so a leak's stack shows their frames only when taken the slow way at each allocation (twice the
# time of a whole test program): the fuzz runs that reach them ask for it
# (LUMICRAFT_LSAN_FULL_STACKS, see tests/fuzz/CMakeLists.txt).
set(LUMICRAFT_LSAN_ENVIRONMENT "")
set(LUMICRAFT_LSAN_FULL_STACKS "")
if(LUMICRAFT_FUZZ OR LUMICRAFT_SANITIZE)
  set(LUMICRAFT_LSAN_ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/fuzz/lsan.supp")
  set(LUMICRAFT_LSAN_FULL_STACKS "${LUMICRAFT_LSAN_ENVIRONMENT}:fast_unwind_on_malloc=0")
endif()
