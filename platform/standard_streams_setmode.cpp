// Windows' C runtime opens the standard streams in text mode, LF written
// as CR LF, whatever the mode of other files.
#include <fcntl.h>
#include <io.h>

#include "standard_streams.h"

void TakeStandardStreamsAsBytes() {
  for (int fd = 0; fd <= 2; ++fd) _setmode(fd, _O_BINARY);
}
