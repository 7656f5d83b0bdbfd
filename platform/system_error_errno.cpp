// Where errno is the system's own number (POSIX): every errno stands for
// itself.
#include "system_error.h"

int ErrnoOfSystemError(unsigned long error) { return static_cast<int>(error); }

ErrnoMeaning MeaningOfErrno(int error) { return {error, 0, -1}; }

const char* SystemErrorWords(int, char*, std::size_t) { return nullptr; }
