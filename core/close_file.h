#pragma once

/// Closes fd once and returns 0, or the errno of a close that failed. Linux
/// has closed the descriptor even when a signal interrupted the close: that
/// is no failure, and closing again could close another file opened since.
int CloseFile(int fd);
