#pragma once

#include <string>
#include <string_view>

/// A path of the program's bytes as the system's wide calls (CreateFileW)
/// take it: read in the ANSI code page, as the C runtime reads the names it
/// opens and as the program's arguments come to it, so that a name typed
/// on the command line opens the file it names. Only where the system's
/// calls take their names in UTF-16.
std::wstring WidePath(std::string_view path);
