// The wait on the descriptor itself, with no signal in it.
#include "descriptor_room.h"
#include "descriptor_wait.h"

int WaitForRoomToWrite(int fd, int limit_ms) {
  timespec limit{limit_ms / 1000, (limit_ms % 1000) * 1'000'000L};
  return WaitForDescriptorOrSignal(fd, Readiness::kToWrite, -1, limit_ms < 0 ? nullptr : &limit,
                                   nullptr);
}
