// Windows' C runtime: binary, so that no byte is taken for a line end or
// the file's end, and not inherited. A console is no file to open by name.
#include <fcntl.h>
#include <io.h>

#include "data_file.h"

int OpenDataFile(const char* path, bool for_writing) {
  return _open(path, (for_writing ? _O_RDWR : _O_RDONLY) | _O_BINARY | _O_NOINHERIT);
}

bool MayReadFile(const char* path) {
  constexpr int kRead = 4;
  return _access(path, kRead) == 0;
}

// A read that would wait for a writer is a pipe's, which the programs are
// never given by name here: every read is taken to end by itself.
bool DataReadyNow(int) { return true; }
