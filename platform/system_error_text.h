#pragma once

#include <string>

/// The system's own words for one of its error numbers (Windows'
/// GetLastError), on one line with no full stop, as FormatMessage gives
/// them; "error N" when it has none. Only where the system numbers its
/// errors apart from errno.
std::string SystemErrorText(unsigned long error);
