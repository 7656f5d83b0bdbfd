// POSIX: a descriptor always carries bytes as they are.
#include "standard_streams.h"

void TakeStandardStreamsAsBytes() {}
