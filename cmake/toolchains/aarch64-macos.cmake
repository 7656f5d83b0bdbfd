# macOS 11 or newer on Apple silicon (arm64), from zig's copy of the system's headers and
# link stubs. zig has no stub of libiconv; the project's own (cmake/macos)
# names the calls used, as the SDK's stubs do.
set(CMAKE_SYSTEM_NAME Darwin)
set(CMAKE_SYSTEM_PROCESSOR arm64)
set(CONSOLE_ZIG_TARGET aarch64-macos.11.0)
include(${CMAKE_CURRENT_LIST_DIR}/zig.cmake)
set(CMAKE_FIND_ROOT_PATH ${CMAKE_CURRENT_LIST_DIR}/../macos)
