#include "custfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "break_hook.h"
#include "customer_record_bytes.h"
#include "scoped_temp_dir.h"

namespace {

// Reads record n as the listing asks for its records.
Status ReadAt(CustomerFile& file, std::int64_t n, CustomerRecord& record) {
  std::size_t read = 0;
  return file.ReadRecords(&n, 1, &record, read);
}

struct FileFixture {
  explicit FileFixture(std::string_view bytes) { path = dir.Write("CUST.DAT", bytes); }
  ScopedTempDir dir;
  std::filesystem::path path;
  CustomerFile file;
};

TEST(CustomerFileTest, ReadsRecordsToTheEnd) {
  FileFixture f(CustomerRecordBytes("A", 10) + CustomerRecordBytes("BB", -20) +
                CustomerRecordBytes("CCC", 30));
  ASSERT_EQ(f.file.Open(f.path.c_str()).code(), 0);
  std::vector<std::pair<std::string, int>> read;
  CustomerRecord record;
  do {
    ASSERT_EQ(f.file.ReadNext(record).code(), 0);
    read.emplace_back(record.name.view(), record.account);
  } while (!f.file.AtEnd());
  EXPECT_EQ(read, (std::vector<std::pair<std::string, int>>{{"A", 10}, {"BB", -20}, {"CCC", 30}}));
  ASSERT_EQ(ReadAt(f.file, 1, record).code(), 0);
  EXPECT_EQ(record.name.view(), "BB");
  EXPECT_FALSE(f.file.AtEnd());
  EXPECT_EQ(f.file.Close().code(), 0);
}

TEST(CustomerFileTest, ShortReadsAre100) {
  struct Case {
    const char* name;
    std::string bytes;
    int whole_records;
  };
  const Case kCases[] = {
      {"empty file", "", 0},
      {"partial record only", "\x01X", 0},
      {"partial last record",
       CustomerRecordBytes("A", 1) + "\x02"
                                     "BB",
       1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FileFixture f(c.bytes);
    ASSERT_EQ(f.file.Open(f.path.c_str()).code(), 0);
    CustomerRecord record;
    for (int i = 0; i < c.whole_records; ++i) {
      ASSERT_EQ(f.file.ReadNext(record).code(), 0);
      EXPECT_FALSE(f.file.AtEnd());  // the partial record is still ahead
    }
    EXPECT_EQ(f.file.ReadNext(record).code(), 100);
  }
}

TEST(CustomerFileTest, RecordsAcrossBlocksAndJumps) {
  std::string bytes;
  const int kRecords = 20000;  // several read-on blocks, records split across their edges
  for (int i = 0; i < kRecords; ++i)
    bytes += CustomerRecordBytes(std::to_string(10000 + i), i - 10000);
  FileFixture f(bytes);
  ASSERT_EQ(f.file.Open(f.path.c_str()).code(), 0);
  CustomerRecord record;
  for (int i = 0; i < kRecords; ++i) {
    ASSERT_EQ(f.file.ReadNext(record).code(), 0);
    ASSERT_EQ(record.account, i - 10000);
  }
  EXPECT_TRUE(f.file.AtEnd());
  for (int i : {0, 19999, 5041, 5042, 5040, 17, 12345}) {
    ASSERT_EQ(ReadAt(f.file, i, record).code(), 0);
    EXPECT_EQ(record.name.view(), std::to_string(10000 + i));
  }
}

// Records far into a file are read from their own place: past the 2 GiB
// that a 32-bit offset reaches, and past the 4 GiB where one would wrap
// round to the file's start. The file is sparse: the records lie at its
// end, with zeros before them.
TEST(CustomerFileTest, RecordsPastTwoAndFourGigabytesAreReadFromTheirPlace) {
  constexpr std::int64_t kRecordSize = 13;
  struct Placed {
    const char* name;
    std::int64_t number;
    int account;
  };
  const Placed kPlaced[] = {
      {"PASTTWO", (std::int64_t{1} << 31) / kRecordSize + 1, 2},
      {"PASTFOUR", (std::int64_t{1} << 32) / kRecordSize + 1, 4},
      {"LAST", (std::int64_t{1} << 32) / kRecordSize + 2, -1},
  };
  ScopedTempDir dir;
  std::filesystem::path path = dir.path() / "CUST.DAT";
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  for (const Placed& p : kPlaced) {
    std::string bytes = CustomerRecordBytes(p.name, p.account);
    ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), p.number * kRecordSize), 13)
        << std::strerror(errno);
  }
  close(fd);
  CustomerFile file;
  ASSERT_EQ(file.Open(path.c_str()).code(), 0);
  CustomerRecord record;
  // The last first, as a listing jumps about the file.
  for (auto p = std::rbegin(kPlaced); p != std::rend(kPlaced); ++p) {
    SCOPED_TRACE(p->name);
    ASSERT_EQ(ReadAt(file, p->number, record).code(), 0);
    EXPECT_EQ(record.name.view(), p->name);
    EXPECT_EQ(record.account, p->account);
  }
  // The record before the one past 4 GiB is of the zeros.
  ASSERT_EQ(ReadAt(file, kPlaced[1].number - 1, record).code(), 0);
  EXPECT_EQ(record.name.view(), "");
  EXPECT_EQ(record.account, 0);
  EXPECT_EQ(file.Close().code(), 0);
}

TEST(CustomerFileTest, FilesLargerThanTheBlocksKept) {
  // 17 MiB: past the blocks kept, records are read through one block.
  const int kRecords = 17 * 1024 * 1024 / 13;
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(kRecords) * 13);
  for (int i = 0; i < kRecords; ++i)
    bytes += CustomerRecordBytes(std::to_string(1000000 + i), i % 30000);
  FileFixture f(bytes);
  ASSERT_EQ(f.file.Open(f.path.c_str()).code(), 0);
  CustomerRecord record;
  for (int i = 0; i < kRecords; ++i) {
    ASSERT_EQ(f.file.ReadNext(record).code(), 0);
    ASSERT_EQ(record.account, i % 30000);
  }
  EXPECT_TRUE(f.file.AtEnd());
  for (int i : {kRecords - 1, 0, 1300000, 5041, kRecords / 2, 1290555, 17}) {
    ASSERT_EQ(ReadAt(f.file, i, record).code(), 0);
    EXPECT_EQ(record.name.view(), std::to_string(1000000 + i));
  }
  EXPECT_EQ(f.file.ReadNext(record).code(), 0);  // record 18, next to the last one read
  EXPECT_EQ(record.name.view(), "1000018");
}

// The read calls this process has made so far, by the kernel's count, the
// one that reads the count left out.
long ReadCallsSoFar() {
  int fd = open("/proc/self/io", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char text[1024];
  ssize_t got = read(fd, text, sizeof text - 1);
  close(fd);
  if (got <= 0) return -1;
  text[got] = '\0';
  const char* at = std::strstr(text, "syscr: ");
  return at == nullptr ? -1 : std::strtol(at + 7, nullptr, 10);
}

// A load that reads on and on must still end at a Ctrl-Break: the file
// looks at a pending break before every read it makes. Every record here
// is read with a break pending; where the file acts on it, the record is
// read again without, and those reads alone may reach the file. Over 17
// MiB, past the blocks kept, then jumps into kept blocks and past them.
TEST(CustomerFileTest, LooksAtAPendingBreakBeforeEveryRead) {
  BreakHook hook;
  const int kRecords = 17 * 1024 * 1024 / 13;
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(kRecords) * 13);
  for (int i = 0; i < kRecords; ++i) bytes += CustomerRecordBytes("N", i % 65536 - 32768);
  FileFixture f(bytes);
  ASSERT_EQ(f.file.Open(f.path.c_str()).code(), 0);

  // Every record in turn, then the jumps. Appended one by one: g++ 11 warns
  // falsely (stringop-overflow, "writing 28 bytes into a region of size 0")
  // inside std::vector::insert of a list at the end of a vector this large.
  std::vector<int> order;
  order.reserve(static_cast<std::size_t>(kRecords) + 7);
  for (int i = 0; i < kRecords; ++i) order.push_back(i);
  for (int jump : {5, 5041, 1300000, 1300001, kRecords - 1, 1290555, 70000}) order.push_back(jump);
  int acted = 0;
  long reads_after_acting = 0;
  const long first = ReadCallsSoFar();
  ASSERT_GE(first, 0) << "no read count in /proc/self/io";
  int position = 0;
  for (int record_number : order) {
    // On from the last record, as the loading reads; elsewhere, as the listing asks.
    auto read = [&, jump = record_number != position](CustomerRecord& record) {
      return jump ? ReadAt(f.file, record_number, record) : f.file.ReadNext(record);
    };
    position = record_number + 1;
    CustomerRecord record;
    BreakHook::pending = true;
    int status = -1;
    try {
      status = read(record).code();
    } catch (const BreakActedOn&) {
      ++acted;
      long before = ReadCallsSoFar();
      status = read(record).code();
      reads_after_acting += ReadCallsSoFar() - before - 1;
    }
    ASSERT_EQ(status, 0) << "record " << record_number;
    ASSERT_EQ(record.account, record_number % 65536 - 32768) << "record " << record_number;
  }
  BreakHook::pending = false;
  const long reads = ReadCallsSoFar() - first - 1 - 2L * acted;
  EXPECT_GT(acted, 0);
  EXPECT_EQ(reads, reads_after_acting) << "the file was read with a break pending";
}

TEST(CustomerFileTest, NamesComeFromTheFileAsItIsOnceItChanged) {
  std::string bytes;
  for (int i = 0; i < 10000; ++i) bytes += CustomerRecordBytes(std::to_string(10000 + i), i);
  struct Case {
    const char* name;
    bool cut_short;  // else rewritten in place, same size
  };
  const Case kCases[] = {{"cut short", true}, {"rewritten", false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FileFixture f(bytes);
    ASSERT_EQ(f.file.Open(f.path.c_str()).code(), 0);
    CustomerRecord record;
    do ASSERT_EQ(f.file.ReadNext(record).code(), 0);
    while (!f.file.AtEnd());
    // While the file is as it was read, names come from the blocks kept.
    long before = ReadCallsSoFar();
    ASSERT_GE(before, 0) << "no read count in /proc/self/io";
    ASSERT_EQ(ReadAt(f.file, 7000, record).code(), 0);
    EXPECT_EQ(record.name.view(), "17000");
    EXPECT_EQ(ReadCallsSoFar() - before - 1, 0) << "a kept record was read from the file";
    if (c.cut_short) {
      ASSERT_EQ(truncate(f.path.c_str(), 13 * 5), 0);
    } else {
      std::string changed = bytes;
      changed.replace(13 * 7000, 13, CustomerRecordBytes("NEW", 7000));
      f.dir.Write("CUST.DAT", changed);
      // A change time the stamp cannot already hold, whatever the clock's tick.
      timespec old_times[2] = {{946684800, 0}, {946684800, 0}};
      ASSERT_EQ(utimensat(AT_FDCWD, f.path.c_str(), old_times, 0), 0);
    }
    // Once it changed, the next records asked for come from the file as it is.
    if (c.cut_short) {
      EXPECT_EQ(ReadAt(f.file, 7000, record).code(), 100);
      ASSERT_EQ(ReadAt(f.file, 4, record).code(), 0);
      EXPECT_EQ(record.name.view(), "10004");
    } else {
      ASSERT_EQ(ReadAt(f.file, 7000, record).code(), 0);
      EXPECT_EQ(record.name.view(), "NEW");
    }
    // And then from the blocks kept afresh, while the file stays as it is now.
    before = ReadCallsSoFar();
    ASSERT_EQ(ReadAt(f.file, c.cut_short ? 3 : 7001, record).code(), 0);
    EXPECT_EQ(record.name.view(), c.cut_short ? "10003" : "17001");
    EXPECT_EQ(ReadCallsSoFar() - before - 1, 0) << "a kept record was read from the file";
    EXPECT_EQ(f.file.Close().code(), 0);
  }
}

TEST(CustomerFileTest, OpenFailures) {
  ScopedTempDir dir;
  CustomerFile file;
  EXPECT_EQ(file.Open((dir.path() / "CUST.DAT").c_str()).code(), 2);
  EXPECT_EQ(file.Open(dir.path().c_str()).code(), 5);  // a directory
  auto path = dir.Write("CUST.DAT", CustomerRecordBytes("A", 1));
  chmod(path.c_str(), 0444);
  EXPECT_EQ(file.Open(path.c_str()).code(), 5);  // read-only, even for root
}

// The file is opened for writing: the kernel decides for an ordinary owner,
// who needs both read and write permission. Root, whom the kernel lets write
// anything, is refused only a file that nobody may write: one write bit,
// the owner's, the group's or the others', is enough for it.
TEST(CustomerFileTest, WhoMayOpenTheFileByItsMode) {
  struct Case {
    mode_t mode;
    bool opens_for_root;
    bool opens_for_owner;
  };
  const Case kCases[] = {
      {0644, true, true},   {0600, true, true},   {0666, true, true},   {0444, false, false},
      {0400, false, false}, {0555, false, false}, {0000, false, false}, {0464, true, false},
      {0446, true, false},  {0044, false, false}, {0244, true, false},  {0020, true, false},
      {0002, true, false},  {0466, true, false},  {0200, true, false},  {0640, true, true},
  };
  const bool root = geteuid() == 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << std::oct << c.mode << (root ? " as root" : " as owner"));
    FileFixture f(CustomerRecordBytes("A", 1));
    ASSERT_EQ(chmod(f.path.c_str(), c.mode), 0);
    bool opens = root ? c.opens_for_root : c.opens_for_owner;
    EXPECT_EQ(f.file.Open(f.path.c_str()).code(), opens ? 0 : 5);
    if (opens) {
      CustomerRecord record;
      EXPECT_EQ(f.file.ReadNext(record).code(), 0);
      EXPECT_EQ(record.account, 1);
      EXPECT_EQ(f.file.Close().code(), 0);
    }
  }
}

}  // namespace
