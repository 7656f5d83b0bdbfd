/*
 * Sorts a console control event into break, end or pass; a number with no case, such as 3, passes.
 */
#include "console_control_events.h"

ControlAction ActionOfControlEvent(std::uint32_t event) {
  switch (event) {
    case console_control::kCtrlC:
    case console_control::kBreak:
      return ControlAction::kBreak;
    case console_control::kClose:
    case console_control::kLogoff:
    case console_control::kShutdown:
      return ControlAction::kEnd;
  }
  return ControlAction::kPass;
}
