#pragma once

/// Ends the process by sig with its default action, from a handler or not:
/// the action set back to the default, the signal raised and let in, so
/// that the caller learns of the end by that signal. Ends with status
/// 128 + sig should the signal not end the process after all.
[[noreturn]] void EndBySignal(int sig);
