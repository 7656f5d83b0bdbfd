# Linux with glibc on ARM of 64 bits (aarch64).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CONSOLE_CROSS_TRIPLE aarch64-linux-gnu)
set(CONSOLE_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
