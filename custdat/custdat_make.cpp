/*
 * Turns the list on standard input into encoded customer records and hands them to WriteOut in one
 * call. Reading, parsing and the check for an empty list come first, and each returns early on
 * failure. So OUT is not touched until the whole list has been accepted.
 */
#include <unistd.h>

#include <cstring>
#include <string_view>

#include "custdat_commands.h"
#include "custdat_io.h"
#include "custdat_out.h"

namespace {

// The records of a list, one line each. Empty lines and lines whose first
// character is # are skipped; a line may end in CR LF.
std::optional<std::string> RecordsFromList(std::string_view list, const NameSet& set,
                                           std::string& bytes) {
  int number = 0;
  while (!list.empty()) {
    ++number;
    std::size_t end = list.find('\n');
    std::string_view line = list.substr(0, end);
    // A last line without a newline takes all that remains; npos + 1 would wrap to 0 and the loop
    // would never end.
    list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    CustomerRecord record;
    if (auto problem = ParseCustomerLine(line, record, set)) {
      return "line " + std::to_string(number) + ": " + *problem + ": " + QuoteBytes(line);
    }
    auto encoded = EncodeCustomerRecord(record);
    bytes.append(encoded.begin(), encoded.end());
  }
  return std::nullopt;
}

}  // namespace

int MakeCommand(const std::string& out, bool allow_empty) {
  std::string list;
  if (int error = ReadAll(STDIN_FILENO, list)) {
    return ReportFailure(std::string("cannot read the list: ") + std::strerror(error) +
                         "; nothing written");
  }
  std::string bytes;
  if (auto problem = RecordsFromList(list, NameSet::OfLocale(false), bytes)) {
    return ReportFailure(*problem);
  }
  // A list of nothing but comments and blank lines counts as empty too.
  if (bytes.empty() && !allow_empty) {
    return ReportFailure(
        "the list holds no records; nothing written (--allow-empty writes an empty file)");
  }
  if (auto problem = WriteOut(out, bytes)) return ReportFailure(*problem);
  return 0;
}
