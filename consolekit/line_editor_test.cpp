/*
 * Drives a LineEditor with lists of keys and compares both the line it holds and the echo it
 * returns, since the two must change together. The Apply helper joins the echoes of all the keys.
 * Tests of recall first enter a line and take it, because the recall keys read only from a line
 * that TakeLine has kept.
 */
#include "line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

Key Char(char c) { return {KeyAction::kCharacter, static_cast<unsigned char>(c)}; }
const Key kBack{KeyAction::kEraseLast};
const Key kEraseAll{KeyAction::kEraseAll};
const Key kRecallOne{KeyAction::kRecallOne};
const Key kRecallRest{KeyAction::kRecallRest};
const Key kEnter{KeyAction::kEnter};
const Key kIgnored{KeyAction::kIgnored};

std::vector<Key> Chars(std::string_view text) {
  std::vector<Key> keys;
  for (char c : text) keys.push_back(Char(c));
  return keys;
}

struct Edit {
  std::string line;
  std::string echo;
};

// Works on the caller's editor, so a second call goes on with the same line; the returned echo
// covers only the keys of this call.
Edit Apply(LineEditor& editor, const std::vector<Key>& keys) {
  Edit edit;
  for (const Key& key : keys) edit.echo += editor.Apply(key).echo;
  edit.line = editor.line();
  return edit;
}

TEST(LineEditorTest, EditingKeys) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    std::string line, echo;
  };
  const Case kCases[] = {
      {"characters echo", Chars("yes"), "yes", "yes"},
      {"backspace", {Char('a'), Char('b'), kBack}, "a", "ab\b \b"},
      {"backspace on an empty line", {kBack, kBack}, "", ""},
      {"erase all", {Char('a'), Char('b'), kEraseAll}, "", "ab\b \b\b \b"},
      {"erase all on an empty line", {kEraseAll}, "", ""},
      {"ignored keys", {kIgnored, Char('n'), kIgnored}, "n", "n"},
      {"recall without a previous line", {kRecallOne, kRecallRest}, "", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new editor has no previous line, so the recall keys add nothing and echo nothing.
    LineEditor editor;
    Edit edit = Apply(editor, c.keys);
    EXPECT_EQ(edit.line, c.line);
    EXPECT_EQ(edit.echo, c.echo);
  }
}

TEST(LineEditorTest, TheHundredTwentySeventhCharacterIsIgnored) {
  LineEditor editor;
  // The last four of the 130 keys must change neither the line nor the echo.
  Edit edit = Apply(editor, Chars(std::string(130, 'x')));
  EXPECT_EQ(edit.line, std::string(126, 'x'));
  EXPECT_EQ(edit.echo, std::string(126, 'x'));
  // The back makes room for one character: y takes it, and z finds the line full again.
  EXPECT_EQ(Apply(editor, {kBack, Char('y'), Char('z')}).line, std::string(125, 'x') + "y");
}

TEST(LineEditorTest, EnterHandsOverTheLine) {
  LineEditor editor;
  Apply(editor, Chars("no"));
  LineEditor::Step step = editor.Apply(kEnter);
  // Enter leaves the text in the editor; it is TakeLine that empties it.
  EXPECT_TRUE(step.done);
  EXPECT_EQ(step.echo, "\r\n");
  EXPECT_EQ(editor.TakeLine(), "no");
  EXPECT_EQ(editor.line(), "");
}

TEST(LineEditorTest, RecallBringsBackThePreviousLine) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    std::string line, echo;
  };
  // Recall goes by position, not by content: after "j" it continues at index 1 with "e" and then
  // "llo", and after "ab" index 2 gives "l".
  const Case kCases[] = {
      {"one character", {kRecallOne}, "h", "h"},
      {"the rest", {kRecallRest}, "hello", "hello"},
      {"at the same position", {Char('j'), kRecallOne, kRecallRest}, "jello", "jello"},
      {"not beyond the previous line", {kRecallRest, kRecallOne, kRecallRest}, "hello", "hello"},
      {"after typing over the start", {Char('a'), Char('b'), kRecallOne}, "abl", "abl"},
      {"after erasing", {Char('x'), kEraseAll, kRecallOne}, "h", "x\b \bh"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    LineEditor editor;
    Apply(editor, Chars("hello"));
    editor.Apply(kEnter);
    // This makes "hello" the previous line. The echo of typing it is dropped, so the rows compare
    // only what their own keys echo.
    editor.TakeLine();
    Edit edit = Apply(editor, c.keys);
    EXPECT_EQ(edit.line, c.line);
    EXPECT_EQ(edit.echo, c.echo);
  }
}

TEST(LineEditorTest, RecallStopsAtTheLineLimit) {
  LineEditor editor;
  Apply(editor, Chars(std::string(126, 'p')));
  editor.Apply(kEnter);
  editor.TakeLine();
  // The new line is as long as the previous one and at the limit, so recall has no character to
  // add and the echo stays empty.
  Apply(editor, Chars(std::string(126, 'q')));
  EXPECT_EQ(Apply(editor, {kRecallRest}).echo, "");
}

}  // namespace
