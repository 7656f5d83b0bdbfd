#pragma once

/// The terminal's size in character cells, as its driver knows it; false
/// when it tells none. Every system here has TIOCGWINSZ, which POSIX
/// itself names only since 2024 (as tcgetwinsize).
bool ReadWindowSize(int fd, unsigned& rows, unsigned& columns);
