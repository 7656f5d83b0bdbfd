#pragma once

#include <functional>

#include "break_check.h"

/// Stands in for the console's break check, which ends the process when a
/// Ctrl-Break is pending: here acting on the break throws BreakActedOn, so
/// that a test sees where the code looked. While a BreakHook lives, every
/// look that finds no break pending then runs on_look, from which a test
/// can make one pending as a user's key would while the work runs: the
/// next look acts on it.
struct BreakActedOn {};

class BreakHook {
 public:
  BreakHook() { SetBreakCheck(Look); }
  ~BreakHook() {
    SetBreakCheck(nullptr);
    pending = false;
    on_look = nullptr;
  }
  BreakHook(const BreakHook&) = delete;
  BreakHook& operator=(const BreakHook&) = delete;

  static inline bool pending = false;
  static inline std::function<void()> on_look;

 private:
  static void Look() {
    if (pending) {
      pending = false;
      throw BreakActedOn{};
    }
    if (on_look) on_look();
  }
};
