# Linux with glibc on x86 of 32 bits (i686). An x86-64 Linux runs its
# code itself: the tests built here run through the sysroot's dynamic
# loader, not an emulator (qemu-i386 hangs when a guest forks or starts a
# thread, as tests do).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CONSOLE_CROSS_TRIPLE i686-linux-gnu)
set(CONSOLE_CROSS_LOADER /usr/${CONSOLE_CROSS_TRIPLE}/lib/ld-linux.so.2 --library-path
                         /usr/${CONSOLE_CROSS_TRIPLE}/lib)
set(CONSOLE_LAUNCHER_ARGV0_OPTION --argv0)
set(CONSOLE_LAUNCHER_EMULATES OFF)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
