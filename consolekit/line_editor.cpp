#include "line_editor.h"

#include "line_end.h"

namespace {
// Back, blank, back erases a cell: the cursor returns to where the
// character was.
constexpr std::string_view kRubOut = "\b \b";
}  // namespace

LineEditor::Step LineEditor::Apply(Key key) {
  Step step;
  switch (key.action) {
    case KeyAction::kCharacter:
      if (line_.size() < kMaxLength) {
        line_.push_back(static_cast<char>(key.byte));
        step.echo.push_back(static_cast<char>(key.byte));
      }
      break;
    case KeyAction::kEraseLast:
      if (!line_.empty()) {
        line_.pop_back();
        step.echo = kRubOut;
      }
      break;
    case KeyAction::kEraseAll:
      for (; !line_.empty(); line_.pop_back()) step.echo += kRubOut;
      break;
    case KeyAction::kRecallOne:
      RecallOne(step.echo);
      break;
    case KeyAction::kRecallRest:
      while (RecallOne(step.echo)) {
      }
      break;
    case KeyAction::kEnter:
      step.echo = kLineEnd;
      step.done = true;
      break;
    case KeyAction::kIgnored:
      break;
  }
  return step;
}

std::string LineEditor::TakeLine() {
  // Copied before the swap, which leaves line_ empty for the next line.
  previous_ = line_;
  std::string line;
  line.swap(line_);
  return line;
}

bool LineEditor::RecallOne(std::string& echo) {
  // The previous line was held to the limit as it was typed, so a recall
  // that stops at its end stays within the limit too.
  if (line_.size() >= previous_.size()) return false;
  char c = previous_[line_.size()];
  line_.push_back(c);
  echo.push_back(c);
  return true;
}
