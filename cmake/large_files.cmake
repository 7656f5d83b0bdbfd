# File offsets of 64 bits for every target, tests included: a word list or
# a customer file past 2 GiB is read to its end on a system whose off_t is
# 32 bits by default. The C library's large-file switch is asked for only
# when the default off_t is too small, and the build stops when even with
# it there is no 64-bit off_t.
include(CheckTypeSize)
include(CMakePushCheckState)

set(CMAKE_EXTRA_INCLUDE_FILES sys/types.h)
check_type_size(off_t CONSOLE_OFF_T_SIZE LANGUAGE CXX)
if(NOT CONSOLE_OFF_T_SIZE EQUAL 8)
  cmake_push_check_state()
  list(APPEND CMAKE_REQUIRED_DEFINITIONS -D_FILE_OFFSET_BITS=64)
  check_type_size(off_t CONSOLE_OFF_T_SIZE_LARGE_FILES LANGUAGE CXX)
  cmake_pop_check_state()
  if(NOT CONSOLE_OFF_T_SIZE_LARGE_FILES EQUAL 8)
    message(FATAL_ERROR "No 64-bit off_t: files past 2 GiB could not be read")
  endif()
  add_compile_definitions(_FILE_OFFSET_BITS=64)
endif()
unset(CMAKE_EXTRA_INCLUDE_FILES)
