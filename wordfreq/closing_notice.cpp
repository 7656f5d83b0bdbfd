/*
 * Clears the screen, then writes a constant table of text rows from first to last, ending each
 * line and adding an empty one where the row asks for it.
 */
#include "closing_notice.h"

#include <string_view>

#include "console.h"

namespace {

struct NoticeRow {
  int spaces;
  std::string_view text;
  bool empty_line_after;
};

// The board's number is a fictional one, of the fixed form "(NNN) NNN-NNNN".
constexpr NoticeRow kNotice[] = {
    {21, "If you like this", true},
    {26, "- Call -", true},
    {12, "Kestrelvantage BBS (555) 555-0142", false},
    {10, "8 Data Bits - Parity None - 1 Stop Bit", false},
    {13, "100 Megabytes of online storage", false},
    {21, "300:1200:2400 baud", false},
    {24, "Open 24hrs", false},
    {20, "Sysop: Oswintharlow", false},
    {17, "Especially for Programmers.", false},
};

}  // namespace

void ShowClosingNotice() {
  ClearScreen();
  for (const NoticeRow& row : kNotice) {
    // The second argument is the indent plus the text's length: 26 + 8 = 34 for "- Call -".
    WriteText(row.text, row.spaces + static_cast<int>(row.text.size()));
    WriteLineEnd();
    if (row.empty_line_after) WriteLineEnd();
  }
}
