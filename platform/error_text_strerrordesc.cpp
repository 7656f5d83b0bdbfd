// glibc's own table of the texts, which strerror translates and copies.
#include <string.h>

#include "error_text.h"

const char* LibraryErrorText(int error, char*, std::size_t) { return strerrordesc_np(error); }
