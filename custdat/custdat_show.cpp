#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "custdat_commands.h"
#include "custdat_io.h"
#include "data_file.h"
#include "error_text.h"
#include "read_on.h"

namespace {

// The words of a failed read or open of the file: the system's own where
// its error is one of the system's numbers (system_error.h).
std::string FileErrorWords(int error) {
  char room[256];
  const char* text = ErrorText(error, room, sizeof room);
  return text != nullptr ? text : "error " + std::to_string(error);
}

}  // namespace

int ShowCommand(const std::string& path, NameForm form, bool as_list) {
  int fd = OpenDataFile(path.c_str(), false);
  if (fd < 0) return ReportFailure(Quoted(path) + ": " + FileErrorWords(errno));
  OutputStream output(STDOUT_FILENO);
  NameSet set = NameSet::OfLocale(isatty(STDOUT_FILENO) == 1);
  int status = 0;
  std::string message;  // for standard error, when there is one
  unsigned char bytes[kCustomerRecordSize];
  for (std::int64_t position = 1;; ++position) {
    auto [got, error] = ReadOn(fd, bytes, sizeof bytes, kAtDescriptorPosition);
    if (error != 0) {
      status = 1;
      message = Quoted(path) + ": " + FileErrorWords(error);
      break;
    }
    if (got == 0) break;
    if (got < kCustomerRecordSize) {
      std::string partial = "partial record " + std::to_string(position) + ": " +
                            std::to_string(got) + " of 13 bytes";
      // A list stays a list that make reads: the notice goes to the messages.
      status = 1;
      if (as_list) {
        message = Quoted(path) + ": " + partial;
      } else {
        output.Add(partial + "\n");
      }
      break;
    }
    output.Add(
        (as_list ? ListRecord(bytes, form, set) : DescribeRecord(position, bytes, form, set)) +
        "\n");
  }
  close(fd);
  if (int error = output.Finish()) {
    return ReportFailure(std::string("cannot write the output: ") + std::strerror(error));
  }
  if (!message.empty()) ReportFailure(message);
  return status;
}
