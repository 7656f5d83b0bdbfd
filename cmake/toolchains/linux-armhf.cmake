# Linux with glibc on ARM of 32 bits with hardware floating point (armhf, ARMv7).
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CONSOLE_CROSS_TRIPLE arm-linux-gnueabihf)
set(CONSOLE_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
