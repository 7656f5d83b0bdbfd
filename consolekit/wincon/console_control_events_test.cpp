/*
 * Runs a table of event numbers through ActionOfControlEvent: the five named events, and three
 * other numbers that must come out as kPass.
 */
#include "console_control_events.h"

#include <gtest/gtest.h>

namespace {

TEST(ConsoleControlEventsTest, EachEventHasItsAction) {
  // The events' numbers as the Windows API documents them.
  struct Case {
    const char* name;
    std::uint32_t event;
    ControlAction action;
  };
  // The numbers are written out rather than taken from console_control, so a constant changed
  // there by mistake fails here.
  const Case cases[] = {
      {"CTRL_C_EVENT", 0, ControlAction::kBreak},
      {"CTRL_BREAK_EVENT (Ctrl+Pause)", 1, ControlAction::kBreak},
      {"CTRL_CLOSE_EVENT", 2, ControlAction::kEnd},
      {"CTRL_LOGOFF_EVENT", 5, ControlAction::kEnd},
      {"CTRL_SHUTDOWN_EVENT", 6, ControlAction::kEnd},
      {"unassigned 3", 3, ControlAction::kPass},
      {"unassigned 4", 4, ControlAction::kPass},
      {"beyond", 7, ControlAction::kPass},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ActionOfControlEvent(c.event), c.action);
  }
}

}  // namespace
