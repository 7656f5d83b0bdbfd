// The line editor as the user meets it: keys typed at a console over a fake
// terminal, the line the program then reads, and what the terminal was sent.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "fake_terminal.h"
#include "process_ended.h"
#include "text_console.h"

namespace {

// The keys as a terminal sends them.
constexpr std::string_view kBack = "\x7f";
constexpr std::string_view kEraseAll = "\x01";    // Ctrl-A
constexpr std::string_view kRecallOne = "\x04";   // Ctrl-D
constexpr std::string_view kRecallRest = "\x06";  // Ctrl-F
constexpr std::string_view kIgnored = "\x02";     // Ctrl-B
constexpr std::string_view kCursorUp = "\x1b[A";

std::string Keys(std::initializer_list<std::string_view> keys) {
  std::string bytes;
  for (std::string_view key : keys) bytes += key;
  return bytes;
}

struct Typed {
  std::string line;  // what the program reads, without its line end
  std::string echo;  // what the terminal was sent, without Enter's
};

// A console on a terminal wide enough that no line typed here wraps.
struct Keyboard {
  FakeTerminal terminal{{200, 25}};
  TextConsole console{terminal, ThrowProcessEnded};

  // Types the keys and then Enter.
  Typed Enter(std::string_view keys) {
    terminal.sent.clear();
    terminal.Type(keys);
    terminal.Type("\r");
    Typed typed;
    for (unsigned char c = 0; c != '\n';) {
      c = console.ReadChar();
      typed.line.push_back(static_cast<char>(c));
    }
    console.Flush();
    typed.echo = terminal.sent;
    EXPECT_TRUE(typed.line.ends_with("\r\n")) << "the line end the program reads";
    EXPECT_TRUE(typed.echo.ends_with("\r\n")) << "Enter's echo";
    typed.line.resize(typed.line.size() - 2);
    typed.echo.resize(typed.echo.size() - 2);
    return typed;
  }
};

struct Case {
  const char* name;
  std::string keys;
  std::string line, echo;
};

TEST(LineEditorTest, EditingKeys) {
  const std::string x126(126, 'x');
  const Case kCases[] = {
      {"characters echo", "yes", "yes", "yes"},
      {"backspace", Keys({"ab", kBack}), "a", "ab\b \b"},
      {"backspace on an empty line", Keys({kBack, kBack}), "", ""},
      {"erase all", Keys({"ab", kEraseAll}), "", "ab\b \b\b \b"},
      {"erase all on an empty line", Keys({kEraseAll}), "", ""},
      {"ignored keys", Keys({kIgnored, "n", kCursorUp}), "n", "n"},
      {"recall without a previous line", Keys({kRecallOne, kRecallRest}), "", ""},
      {"an empty line", "", "", ""},
      {"the 127th character is ignored", std::string(130, 'x'), x126, x126},
      {"a back at the limit makes room for one", Keys({std::string(130, 'x'), kBack, "yz"}),
       std::string(125, 'x') + "y", x126 + "\b \by"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Keyboard keyboard;
    Typed typed = keyboard.Enter(c.keys);
    EXPECT_EQ(typed.line, c.line);
    EXPECT_EQ(typed.echo, c.echo);
  }
}

TEST(LineEditorTest, EachLineStartsEmpty) {
  Keyboard keyboard;
  EXPECT_EQ(keyboard.Enter("no").line, "no");
  EXPECT_EQ(keyboard.Enter("").line, "");
}

TEST(LineEditorTest, RecallBringsBackThePreviousLine) {
  const Case kCases[] = {
      {"one character", Keys({kRecallOne}), "h", "h"},
      {"the rest", Keys({kRecallRest}), "hello", "hello"},
      {"at the same position", Keys({"j", kRecallOne, kRecallRest}), "jello", "jello"},
      {"not beyond the previous line", Keys({kRecallRest, kRecallOne, kRecallRest}), "hello",
       "hello"},
      {"after typing over the start", Keys({"ab", kRecallOne}), "abl", "abl"},
      {"after erasing", Keys({"x", kEraseAll, kRecallOne}), "h", "x\b \bh"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Keyboard keyboard;
    keyboard.Enter("hello");
    Typed typed = keyboard.Enter(c.keys);
    EXPECT_EQ(typed.line, c.line);
    EXPECT_EQ(typed.echo, c.echo);
  }
}

TEST(LineEditorTest, RecallStopsAtTheLineLimit) {
  Keyboard keyboard;
  keyboard.Enter(std::string(126, 'p'));
  Typed typed = keyboard.Enter(Keys({std::string(126, 'q'), kRecallRest}));
  EXPECT_EQ(typed.line, std::string(126, 'q'));
  EXPECT_EQ(typed.echo, std::string(126, 'q'));
}

}  // namespace
