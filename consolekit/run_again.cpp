/*
 * Asks the closing question, keeps the first character of the reply while reading past the rest,
 * and upper-cases ASCII letters whatever the locale.
 */
#include "run_again.h"

#include <string_view>

#include "line_end.h"
#include "text_console.h"

namespace {
constexpr std::string_view kQuestion = "Run this program again? (y/n) ";
}  // namespace

unsigned char RunAgainPrompt(TextConsole& console) {
  console.Write(kQuestion);
  unsigned char answer = console.ReadChar();
  for (;;) {
    if (console.ReadChar() != kCarriageReturn) continue;
    // Any character but a 10 is left for the next read.
    if (console.PeekChar() == kLineFeed) console.ReadChar();
    break;
  }
  return answer;
}

unsigned char UpperCase(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}
