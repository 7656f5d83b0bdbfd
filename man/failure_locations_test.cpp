// The failure places of both programs and of the console they share, and
// the manual pages that list them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console_locations.h"
#include "custindex_locations.h"
#include "wordfreq_locations.h"

namespace {

struct Table {
  const char* name;
  std::span<const FailurePlace> places;
};

const Table kTables[] = {
    {"wordfreq", wordfreq_locations::kTable},
    {"custindex", custindex_locations::kTable},
    {"console", console_locations::kTable},
};

// Four hex digits on each side of the colon make nine characters, and the terminator fills the
// tenth: segment 0x1A with offset 0x2F gives "001A:002F".
std::string Written(Location where) {
  char text[10];
  std::snprintf(text, sizeof text, "%04X:%04X", where.segment, where.offset);
  return text;
}

TEST(FailureLocationsTest, EveryPlaceHasALocationOfItsOwn) {
  // Shared by all the tables, so a location that a program and the console both use fails just as
  // one repeated within a table does.
  std::set<std::pair<int, int>> seen;
  for (const Table& table : kTables) {
    for (const FailurePlace& place : table.places) {
      SCOPED_TRACE(std::string(table.name) + " " + Written(place.where));
      EXPECT_TRUE(seen.emplace(place.where.segment, place.where.offset).second)
          << "a location used twice";
      EXPECT_FALSE(place.operation.empty());
      // A zero in listed is an empty slot, so a place without other_errors must have a code in its
      // first slot.
      EXPECT_TRUE(place.codes.listed[0] != 0 || place.codes.other_errors) << "no code";
    }
  }
}

// One place as a manual page lists it: under FAILURE LOCATIONS, a .TP
// paragraph with the location in bold, then "operation \(em codes".
struct Listed {
  std::string location;
  std::string operation;
  std::string codes;
  friend bool operator==(const Listed&, const Listed&) = default;
  // Lets GoogleTest print the entries readably when the two lists differ.
  friend std::ostream& operator<<(std::ostream& out, const Listed& listed) {
    return out << listed.location << " | " << listed.operation << " | " << listed.codes;
  }
};

std::vector<Listed> ListedInManPage(const char* path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Only notes the failure: an unreadable page goes on to give an empty list.
  EXPECT_FALSE(lines.empty()) << "cannot read " << path;
  std::vector<Listed> listed;
  bool in_section = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].starts_with(".SH ")) {
      // The next .SH heading of another name ends the section again.
      in_section = lines[i] == ".SH FAILURE LOCATIONS";
      continue;
    }
    if (!in_section || lines[i] != ".TP") continue;
    // The bound keeps both lines after .TP readable; a malformed paragraph is reported by its
    // line, counted from 1, and the scan goes on.
    if (i + 2 >= lines.size() || !lines[i + 1].starts_with(".B ")) {
      ADD_FAILURE() << path << ":" << i + 1 << ": a paragraph without a location";
      continue;
    }
    const std::string& text = lines[i + 2];
    constexpr std::string_view kDash = " \\(em ";
    std::size_t dash = text.find(kDash);
    // substr(3) drops ".B ". A text of "open \(em 2, 3" splits into "open" and "2, 3"; without the
    // dash, npos makes the whole line the operation and leaves the codes empty.
    listed.push_back({lines[i + 1].substr(3), text.substr(0, dash),
                      dash == std::string::npos ? "" : text.substr(dash + kDash.size())});
  }
  return listed;
}

std::string CodesText(const FailureCodes& codes) {
  std::string text;
  // Codes 2, 3 and an empty slot, with other_errors set, give "2, 3, other"; other_errors alone
  // gives "other". The page must use this very spelling, as the texts are compared exactly.
  for (int code : codes.listed) {
    if (code == 0) continue;
    text += (text.empty() ? "" : ", ") + std::to_string(code);
  }
  if (codes.other_errors) text += text.empty() ? "other" : ", other";
  return text;
}

// A program's places and then the console's, in the order of their tables.
std::vector<Listed> MustList(std::span<const FailurePlace> program) {
  std::vector<Listed> places;
  for (auto table : {program, std::span<const FailurePlace>(console_locations::kTable)}) {
    for (const FailurePlace& place : table) {
      places.push_back(
          {Written(place.where), std::string(place.operation), CodesText(place.codes)});
    }
  }
  return places;
}

TEST(FailureLocationsTest, EachManualPageListsItsProgramsPlaces) {
  struct Case {
    const char* page;
    std::span<const FailurePlace> places;
  };
  const Case kCases[] = {
      {WORDFREQ_MAN, wordfreq_locations::kTable},
      {CUSTINDEX_MAN, custindex_locations::kTable},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.page);
    // The vectors compare element by element, so a missing, extra, reordered or reworded paragraph
    // fails.
    EXPECT_EQ(ListedInManPage(c.page), MustList(c.places));
  }
}

}  // namespace
