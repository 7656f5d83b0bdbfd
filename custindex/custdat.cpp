// custdat: makes CUST.DAT files from text and shows them as text.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "custdat_format.h"

namespace {

constexpr char kUsage[] =
    "usage: custdat make OUT < LIST\n"
    "       custdat show FILE\n"
    "\n"
    "make  writes the customer file OUT from lines \"ACCOUNT NAME\" on standard\n"
    "      input: ACCOUNT from -32768 to 32767, one space, then a NAME of up to\n"
    "      10 bytes (\\xHH for any byte, \\\\ for a backslash). Empty lines and\n"
    "      lines starting with # are skipped. OUT is replaced whole, or not at all.\n"
    "show  prints each record of FILE as POSITION, ACCOUNT, NAME LENGTH and\n"
    "      NAME, separated by tabs, and flags a partial last record.\n";

// Returns the exit status, so a caller can report a failure and leave in one statement.
int Fail(const std::string& message) {
  std::cerr << "custdat: " << message << "\n";
  return 1;
}

bool WriteAll(int fd, const std::vector<unsigned char>& bytes) {
  std::size_t done = 0;
  // write may take fewer bytes than it was given, so each turn goes on from what is done. A call
  // interrupted before it wrote anything is repeated, and a result of 0 counts as failure, which
  // keeps the loop from spinning.
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Through a temporary file beside the target and a rename, so that a
// failed run never leaves a half-written file.
int Make(const std::string& out) {
  // The records are gathered in memory and every line is parsed before a file is made, so a bad
  // line leaves OUT untouched.
  std::vector<unsigned char> bytes;
  std::string line;
  for (int number = 1; std::getline(std::cin, line); ++number) {
    // A list with CRLF line ends keeps the carriage return after getline, and it would become the
    // last byte of the name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    CustomerLine customer;
    if (auto problem = ParseCustomerLine(line, customer)) {
      return Fail("line " + std::to_string(number) + ": " + *problem + ": " + line);
    }
    auto record = EncodeCustomerRecord(customer);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  std::filesystem::path target(out);
  // rename cannot cross file systems, so the temporary file goes into the target's own directory.
  // A bare name has an empty parent, and "." stands in: CUST.DAT gives ./.CUST.DAT.XXXXXX, whose
  // X's mkstemp replaces.
  std::string temp = (target.parent_path().empty() ? std::filesystem::path(".")
                                                   : target.parent_path()) /
                         ("." + target.filename().string() + ".XXXXXX");
  int fd = mkstemp(temp.data());
  if (fd < 0) return Fail("cannot create a file beside " + out + ": " + std::strerror(errno));
  // The mask can only be read by setting it, so it is put back at once. mkstemp creates the file
  // for its owner alone; with a mask of 022, the fchmod below makes it 0644, like an ordinary new
  // file.
  mode_t mask = umask(0);
  umask(mask);
  bool ok = fchmod(fd, 0666 & ~mask) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
  int error = errno;
  ok = close(fd) == 0 && ok;
  if (ok && rename(temp.c_str(), out.c_str()) == 0) return 0;
  if (ok) error = errno;
  unlink(temp.c_str());
  return Fail("cannot write " + out + ": " + std::strerror(error));
}

int Show(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail(path + ": " + std::strerror(errno));
  unsigned char bytes[kCustomerRecordSize];
  std::int64_t position = 0;
  int status = 0;
  for (;;) {
    std::size_t got = 0;
    // read may return less than asked before the end of the file, so the record is filled in
    // pieces until it is whole or read returns 0.
    while (got < sizeof bytes) {
      ssize_t n = read(fd, bytes + got, sizeof bytes - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        close(fd);
        return Fail(path + ": " + std::strerror(errno));
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    // Nothing read means the file ended between two records, which is its regular end; an empty
    // file therefore shows nothing and gives status 0.
    if (got == 0) break;
    if (got < sizeof bytes) {
      std::cout << "partial record " << position + 1 << ": " << got << " of 13 bytes\n";
      status = 1;
      break;
    }
    std::cout << DescribeRecord(++position, bytes) << "\n";
  }
  close(fd);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  if (args.size() == 2 && args[0] == "make") return Make(args[1]);
  if (args.size() == 2 && args[0] == "show") return Show(args[1]);
  // Wrong usage has its own status, 2, to tell it from a failed run, which gives 1.
  std::cerr << kUsage;
  return 2;
}
