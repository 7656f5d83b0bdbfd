# 64-bit Windows console programs, built on Linux with Debian's mingw-w64
# compilers. The posix-threads variant: its C++ library is the complete one
# (the win32 variant lacks parts of <mutex> and <thread> that libstdc++'s
# own headers pull in); nothing of ours starts a thread.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The C++ runtime and the threads library inside each program, so that each
# runs alone, without the compiler's DLLs beside it.
# binmode.o opens every file, the standard streams included, as bytes:
# no CR LF turned into LF, no Ctrl-Z taken for the end of a data file.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static ${CMAKE_FIND_ROOT_PATH}/lib/binmode.o")
