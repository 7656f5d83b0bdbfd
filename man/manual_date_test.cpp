// The manual pages are dated as the changelog dates the version they
// describe.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "program_version.h"

namespace {

// A file that cannot be opened gives an empty line, which then fails the comparison with the
// expected heading.
std::string FirstLine(const char* path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

// The newest released section's heading: "## VERSION (YYYY-MM-DD)".
std::string NewestRelease() {
  std::ifstream changelog(CHANGELOG_MD);
  for (std::string line; std::getline(changelog, line);) {
    // The first heading that starts with a digit wins, so the changelog must list its newest
    // release first; a heading such as "## Unreleased" is passed over.
    if (line.rfind("## ", 0) == 0 && line.size() > 3 && line[3] >= '0' && line[3] <= '9') {
      return line.substr(3);
    }
  }
  return "";
}

TEST(ManualDateTest, EachPageIsDatedAsTheChangelogDatesItsVersion) {
  std::string release = NewestRelease();
  // Stops the test here when no release was found, before a date is cut from an empty string.
  ASSERT_EQ(release.substr(0, release.find(' ')), kProgramVersion) << release;
  // In "1.2.0 (YYYY-MM-DD)" the parenthesis is at 6, so the ten characters from 7 are the date.
  std::string date = release.substr(release.find('(') + 1, 10);
  struct Page {
    const char* path;
    const char* title;
  };
  const Page kPages[] = {
      {WORDFREQ_MAN, "WORDFREQ"}, {CUSTINDEX_MAN, "CUSTINDEX"}, {CUSTDAT_MAN, "CUSTDAT"}};
  for (const Page& page : kPages) {
    SCOPED_TRACE(page.title);
    EXPECT_EQ(FirstLine(page.path), std::string(".TH ") + page.title + " 1 " + date +
                                        " \"consoleprograms " + kProgramVersion +
                                        "\" \"User Commands\"");
  }
}

}  // namespace
