# Linux with glibc on another processor, built by Debian's cross compiler
# for CONSOLE_CROSS_TRIPLE (its g++-<triple> package) against the sysroot
# that package installs in /usr/<triple>. Programs and tests built here run
# on this machine under qemu-user (CONSOLE_QEMU), which finds the target's
# dynamic loader and C library in that sysroot, or where this machine runs
# the target's code itself, through that loader (CONSOLE_CROSS_LOADER).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${CONSOLE_CROSS_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${CONSOLE_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
if(CONSOLE_CROSS_LOADER)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CONSOLE_CROSS_LOADER})
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CONSOLE_QEMU} -L /usr/${CONSOLE_CROSS_TRIPLE})
endif()
