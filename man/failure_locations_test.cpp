// The failure places of both programs and of the console they share.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <span>
#include <string>
#include <utility>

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

std::string Written(Location where) {
  char text[10];
  std::snprintf(text, sizeof text, "%04X:%04X", where.segment, where.offset);
  return text;
}

TEST(FailureLocationsTest, EveryPlaceHasALocationOfItsOwn) {
  std::set<std::pair<int, int>> seen;
  for (const Table& table : kTables) {
    for (const FailurePlace& place : table.places) {
      SCOPED_TRACE(std::string(table.name) + " " + Written(place.where));
      EXPECT_TRUE(seen.emplace(place.where.segment, place.where.offset).second)
          << "a location used twice";
      EXPECT_FALSE(place.operation.empty());
      EXPECT_TRUE(place.codes.listed[0] != 0 || place.codes.other_errors) << "no code";
    }
  }
}

}  // namespace
