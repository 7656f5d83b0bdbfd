// Windows: a write on a file, a pipe or the console blocks until it is
// done and never answers EAGAIN, so the question never comes up; should it,
// there is room.
#include "descriptor_room.h"

int WaitForRoomToWrite(int, int) { return 1; }
