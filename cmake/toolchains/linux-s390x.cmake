# Linux with glibc on IBM Z of 64 bits, big-endian (s390x).
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CONSOLE_CROSS_TRIPLE s390x-linux-gnu)
set(CONSOLE_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
