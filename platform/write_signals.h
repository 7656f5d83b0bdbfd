#pragma once

/// What the signals of a failed write do, where the system sends any.

/// A write to a pipe whose reader is gone ends the process quietly, as the
/// usual tools do, even when the caller ignored the signal. Where no
/// signal comes, such a write fails with an error number instead.
void LetBrokenPipeEnd();

/// A write beyond the file size limit fails with an error number instead
/// of ending the process.
void IgnoreFileSizeLimitSignal();
