#pragma once

#include <string_view>

/// Writes "NAME VERSION" and a line end to fd. Returns 0, or the error
/// number of the failed write.
int WriteVersion(int fd, std::string_view name);
