# Compiles through ccache when it is installed, so that an unchanged file is never compiled
# twice on one machine, even from another checkout of the repository.
#
# The cache folder is fixed and outside the checkout (LUMICRAFT_CCACHE_DIR, from CCACHE_DIR when
# that is set at configure time). Paths under the source folder are hashed relative to it
# (base_dir), the working folder is not hashed, and the file-prefix map keeps absolute paths out
# of __FILE__ and debug info, so a fresh clone in another folder reuses the objects of this one.

option(LUMICRAFT_CCACHE "Compile through ccache when it is installed" ON)
if(DEFINED ENV{CCACHE_DIR})
  set(lumicraft_ccache_default_dir "$ENV{CCACHE_DIR}")
else()
  set(lumicraft_ccache_default_dir "/var/cache/lumicraft-ccache")
endif()
set(LUMICRAFT_CCACHE_DIR "${lumicraft_ccache_default_dir}" CACHE PATH "Folder of the compiler cache")

find_program(LUMICRAFT_CCACHE_PROGRAM ccache)

# Relative __FILE__ and debug paths whether or not ccache runs: the objects do not depend on
# where the checkout lies.
add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=")

# A launcher of plain "ccache" given on the command line is replaced by the configured one.
set(lumicraft_launcher_given "${CMAKE_CXX_COMPILER_LAUNCHER}")
if(lumicraft_launcher_given)
  get_filename_component(lumicraft_launcher_given "${lumicraft_launcher_given}" NAME)
endif()

if(LUMICRAFT_CCACHE AND LUMICRAFT_CCACHE_PROGRAM
   AND (NOT lumicraft_launcher_given OR lumicraft_launcher_given STREQUAL "ccache"))
  # The folder may be shared by several users (CI runs as root): group-writable entries.
  execute_process(COMMAND mkdir -p "${LUMICRAFT_CCACHE_DIR}" RESULT_VARIABLE mkdir_failed
                  OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND test -w "${LUMICRAFT_CCACHE_DIR}" RESULT_VARIABLE not_writable)
  set(cache_dir_setting "")
  if(NOT mkdir_failed AND NOT not_writable)
    set(cache_dir_setting "CCACHE_DIR=${LUMICRAFT_CCACHE_DIR}")
  else()
    message(STATUS "ccache: ${LUMICRAFT_CCACHE_DIR} is not writable; using ccache's own folder")
  endif()
  # pch_defines and time_macros let precompiled headers be cached; the include-file times are
  # not trusted because a fresh clone's files are all seconds old when its build starts.
  set(launcher env ${cache_dir_setting}
      "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}"
      CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      CCACHE_UMASK=002
      "${LUMICRAFT_CCACHE_PROGRAM}")
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
  message(STATUS "ccache: ${LUMICRAFT_CCACHE_DIR}")
endif()
