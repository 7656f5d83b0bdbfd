#pragma once

#include <sys/stat.h>

#include <cstdint>

/// A file's times in nanoseconds since the epoch, from its status: when its
/// bytes last changed, and when its status (or its bytes) last did.
std::int64_t ModificationTimeNs(const struct stat& info);
std::int64_t ChangeTimeNs(const struct stat& info);
