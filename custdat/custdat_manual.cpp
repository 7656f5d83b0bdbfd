#include "custdat_manual.h"

#include <sys/stat.h>

#include <filesystem>

#include "custdat_format.h"

std::string ManualLine(std::string_view started_as) {
  // A name without a slash was found on PATH: an installed command.
  if (started_as.find('/') != std::string_view::npos) {
    std::filesystem::path page =
        (std::filesystem::path(started_as).parent_path() / CUSTDAT_MAN_FROM_BIN / "custdat.1")
            .lexically_normal();
    struct stat info {};
    if (stat(page.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      return "The manual: man -l " + QuoteLine(page.string(), NameSet::OfLocale(false)) + "\n";
    }
  }
  return "The manual: man custdat\n";
}
