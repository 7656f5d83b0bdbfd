#pragma once

#include <string>
#include <string_view>

/// The last line of custdat --help: how to read the manual page. A custdat
/// started by a path in a build (build/bin/custdat, whose pages are in
/// build/man) is not installed, and man would not find its page: the line
/// names that page for man -l. Otherwise it is man custdat.
std::string ManualLine(std::string_view started_as);
