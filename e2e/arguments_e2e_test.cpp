// The manual pages and the programs' --version, made from one version.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "program_version.h"
#include "pty_session.h"

namespace {

// The manual pages' footer names the version that --version prints: both
// come from the one version the build sets.
TEST(ArgumentsE2E, TheManualPagesCarryTheSameVersion) {
  for (const char* page : {"wordfreq", "custindex", "custdat"}) {
    SCOPED_TRACE(page);
    std::string text =
        ReadFile(std::filesystem::path(CONSOLE_MAN_DIR) / (std::string(page) + ".1"));
    ASSERT_NE(text, "");
    std::string first_line = text.substr(0, text.find('\n'));
    EXPECT_NE(first_line.find(std::string("\"consoleprograms ") + kProgramVersion + "\""),
              std::string::npos)
        << first_line;
    EXPECT_EQ(text.find('@'), std::string::npos) << "a placeholder left unconfigured";
  }
}

}  // namespace
