#pragma once

#include <algorithm>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "terminal.h"

/// A terminal for tests: records what is sent, replays typed bytes. A wait
/// with no limit and nothing left to type is a test error.
class FakeTerminal : public Terminal {
 public:
  explicit FakeTerminal(ScreenSize size = {80, 25}) : size_(size) {}

  void Type(std::string_view bytes) { typed_.insert(typed_.end(), bytes.begin(), bytes.end()); }
  /// A pause long enough for a lone Esc to count as the Esc key.
  void Pause() { typed_.push_back(kPause); }

  bool Send(std::string_view bytes) override {
    sent.append(bytes);
    return true;
  }
  /// Takes up to `takes` bytes of each offer: nothing, as a terminal that
  /// takes nothing early, unless a test says otherwise.
  std::size_t Offer(std::string_view bytes) override {
    ++offers;
    std::size_t n = std::min(takes, bytes.size());
    sent.append(bytes.substr(0, n));
    return n;
  }
  void DiscardOutput() override { ++output_discards; }
  std::optional<unsigned char> Receive(int timeout_ms) override {
    if (typed_.empty()) {
      if (timeout_ms < 0) throw std::runtime_error("waiting for a key nobody types");
      return std::nullopt;
    }
    int next = typed_.front();
    typed_.pop_front();
    if (next == kPause) return std::nullopt;
    return static_cast<unsigned char>(next);
  }
  void DiscardInput() override {
    typed_.clear();
    ++discards;
  }
  ScreenSize Size() override { return size_; }
  bool TakeResize() override {
    bool resized = resized_;
    resized_ = false;
    return resized;
  }
  void Resize(ScreenSize size) {
    size_ = size;
    resized_ = true;
  }
  bool TakeRedraw() override {
    bool taken_again = taken_again_;
    taken_again_ = false;
    return taken_again;
  }
  /// As the terminal is after a stop and a continue: what it shows is the
  /// shell's.
  void TakeAgain() { taken_again_ = true; }

  std::size_t pending() const { return typed_.size(); }

  std::string sent;
  int discards = 0;
  std::size_t takes = 0;
  int offers = 0;
  int output_discards = 0;

 private:
  static constexpr int kPause = -1;
  std::deque<int> typed_;
  ScreenSize size_;
  bool resized_ = false;
  bool taken_again_ = false;
};
