#include "program_info.h"

#include "program_version.h"
#include "write_all.h"

int WriteVersion(int fd, std::string_view name) {
  for (std::string_view part :
       {name, std::string_view(" "), std::string_view(kProgramVersion), std::string_view("\n")}) {
    if (int error = WriteAll(fd, part)) return error;
  }
  return 0;
}
