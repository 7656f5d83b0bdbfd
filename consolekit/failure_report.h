#pragma once

#include <cstddef>

#include "console.h"

/// Room for the longest report line.
inline constexpr std::size_t kFailureReportSize = 40;

/// Formats "Runtime error NNN at SSSS:OOOO.\n" into out without allocating,
/// so that a report after memory ran out still comes out whole. Returns its
/// length.
std::size_t FormatFailureReport(int code, Location where, char (&out)[kFailureReportSize]);
