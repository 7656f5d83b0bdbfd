#pragma once

#include <cstdint>

/// The events a Windows console's control handler is called with, as the
/// Windows API numbers them.
namespace console_control {
inline constexpr std::uint32_t kCtrlC = 0;     // CTRL_C_EVENT
inline constexpr std::uint32_t kBreak = 1;     // CTRL_BREAK_EVENT
inline constexpr std::uint32_t kClose = 2;     // CTRL_CLOSE_EVENT
inline constexpr std::uint32_t kLogoff = 5;    // CTRL_LOGOFF_EVENT
inline constexpr std::uint32_t kShutdown = 6;  // CTRL_SHUTDOWN_EVENT
}  // namespace console_control

/// What the console does with a control event.
enum class ControlAction : std::uint8_t {
  kBreak,  // Ctrl-C, Ctrl-Break: the break flag, acted on by the main flow
  kEnd,    // the console goes away: give it back and end now
  kPass,   // not ours: the next handler (the system's) decides
};

ControlAction ActionOfControlEvent(std::uint32_t event);
