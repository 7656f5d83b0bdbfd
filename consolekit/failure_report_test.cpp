/*
 * Compares the report line character by character with its expected form, over the returned length
 * because the formatter writes no terminating null.
 */
#include "failure_report.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(FailureReportTest, ExactForm) {
  struct Case {
    int code;
    Location where;
    const char* report;
  };
  // The small codes and offsets show the zero padding, and 0x0abc shows that hexadecimal digits
  // come out in upper case.
  const Case kCases[] = {
      {2, {0x0001, 0x00A2}, "Runtime error 002 at 0001:00A2.\n"},
      {100, {0xBEEF, 0x0000}, "Runtime error 100 at BEEF:0000.\n"},
      {203, {0xFFFF, 0xFFFF}, "Runtime error 203 at FFFF:FFFF.\n"},
      {256 + 5, {0x0010, 0x0abc}, "Runtime error 005 at 0010:0ABC.\n"},  // modulo 256
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    char out[kFailureReportSize];
    std::size_t n = FormatFailureReport(c.code, c.where, out);
    EXPECT_EQ(std::string(out, n), c.report);
  }
}

}  // namespace
