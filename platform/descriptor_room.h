#pragma once

/// Waits up to limit_ms milliseconds (-1: without limit) for room to write
/// on fd, after a write that would have waited answered EAGAIN. Answers
/// above 0 when there is room (or the descriptor hung up), 0 when the
/// limit passed, -1 with errno.
int WaitForRoomToWrite(int fd, int limit_ms);
