#pragma once

#include <cstddef>
#include <string>

/// The system's own words for one of its error numbers (Windows'
/// GetLastError), on one line with no full stop, as FormatMessage gives
/// them; "error N" when it has none. Only where the system numbers its
/// errors apart from errno.
std::string SystemErrorText(unsigned long error);

/// The same words written into room, cut short to fit and ended by a NUL,
/// without taking memory of the heap; their length.
std::size_t SystemErrorTextInto(unsigned long error, char* room, std::size_t size);
