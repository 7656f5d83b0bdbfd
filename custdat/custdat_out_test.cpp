// What custdat make does to what OUT names, and what it keeps when it fails.
#include "custdat_out.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "custdat_run.h"
#include "customer_record_bytes.h"
#include "emulation.h"
#include "program_exec.h"
#include "read_to_end.h"
#include "scoped_temp_dir.h"

namespace {

const std::string kList = "1 A\n2 B\n";
const std::string kRecords = CustomerRecordBytes("A", 1) + CustomerRecordBytes("B", 2);
const std::string kOld = CustomerRecordBytes("OLD", 9);

struct stat Lstat(const std::filesystem::path& path) {
  struct stat info {};
  lstat(path.c_str(), &info);
  return info;
}

// A character device node of the test's own, never the machine's.
#define MAKE_DEVICE_OR_SKIP(path, major, minor)                              \
  if (mknod((path).c_str(), S_IFCHR | 0666, makedev(major, minor)) != 0) {   \
    GTEST_SKIP() << "mknod is not permitted here: " << std::strerror(errno); \
  }

TEST(CustdatOutTest, ADeviceNodeStaysADevice) {
  ScopedTempDir dir;
  auto null = dir.path() / "null";
  MAKE_DEVICE_OR_SKIP(null, 1, 3);
  CustdatResult made = RunCustdat(CustdatRun({"make", null.string()}).Input(kList));
  EXPECT_EQ(made.status, 0) << made.err;
  struct stat info = Lstat(null);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  EXPECT_EQ(info.st_rdev, makedev(1, 3));
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"null"});
}

TEST(CustdatOutTest, AFifoIsWrittenThrough) {
  ScopedTempDir dir;
  auto fifo = dir.path() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // The reader is there first, so that the write does not wait for one;
  // the few bytes fit in the pipe.
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  CustdatResult made = RunCustdat(CustdatRun({"make", fifo.string()}).Input(kList));
  EXPECT_EQ(made.status, 0) << made.err;
  char buffer[64];
  ssize_t n = read(reader, buffer, sizeof buffer);
  close(reader);
  EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0), kRecords);
  EXPECT_TRUE(S_ISFIFO(Lstat(fifo).st_mode));
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"fifo"});
}

TEST(CustdatOutTest, StandardOutputIsWrittenThroughItsDescriptor) {
  CustdatResult piped = RunCustdat(CustdatRun({"make", "/dev/stdout"}).Input(kList));
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, kRecords);
  // A file opened for appending keeps what it held: the descriptor is
  // written, the file is not replaced.
  ScopedTempDir dir;
  auto log = dir.Write("log", "before\n");
  CustdatResult appended =
      RunCustdat(CustdatRun({"make", "/dev/stdout"}).Input(kList).OutputTo(log));
  EXPECT_EQ(appended.status, 0) << appended.err;
  EXPECT_EQ(ReadFile(log), "before\n" + kRecords);
}

TEST(CustdatOutTest, ALinkStaysALinkAndItsFileIsReplacedWithItsMode) {
  ScopedTempDir dir;
  std::filesystem::create_directory(dir.path() / "data");
  auto real = dir.Write("data/CUST.DAT", kOld);
  ASSERT_EQ(chmod(real.c_str(), 0640), 0);
  auto link = dir.path() / "link";
  std::filesystem::create_symlink("data/CUST.DAT", link);
  CustdatResult made = RunCustdat(CustdatRun({"make", link.string()}).Input(kList));
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_TRUE(S_ISLNK(Lstat(link).st_mode));
  EXPECT_EQ(std::filesystem::read_symlink(link), "data/CUST.DAT");
  EXPECT_EQ(ReadFile(real), kRecords);
  EXPECT_EQ(Lstat(real).st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"data", "link"}));
  EXPECT_EQ(Entries(dir.path() / "data"), std::vector<std::string>{"CUST.DAT"});
}

TEST(CustdatOutTest, ModesOfReplacedAndNewFiles) {
  ScopedTempDir dir;
  auto kept = dir.Write("KEPT.DAT", kOld);
  ASSERT_EQ(chmod(kept.c_str(), 0600), 0);
  EXPECT_EQ(RunCustdat(CustdatRun({"make", kept.string()}).Input(kList)).status, 0);
  EXPECT_EQ(ReadFile(kept), kRecords);
  EXPECT_EQ(Lstat(kept).st_mode & 07777, 0600u);
  // A new file takes what the umask (022 here) leaves of 0666.
  auto fresh = dir.path() / "NEW.DAT";
  EXPECT_EQ(RunCustdat(CustdatRun({"make", fresh.string()}).Input(kList)).status, 0);
  EXPECT_EQ(Lstat(fresh).st_mode & 07777, 0644u);
}

// Whether any user may reach what lies below this folder.
bool OthersMaySearch(std::filesystem::path folder) {
  for (folder = std::filesystem::absolute(folder);; folder = folder.parent_path()) {
    if ((Lstat(folder).st_mode & S_IXOTH) == 0) return false;
    if (folder == folder.parent_path()) return true;
  }
}

// A replaced file keeps its set-user-ID, set-group-ID and sticky bits, also
// when custdat has no privilege (a write by such a process clears the first
// two): run as this user, and as an unprivileged one where the test is root.
TEST(CustdatOutTest, AReplacedFileKeepsItsSpecialModeBits) {
  struct Runner {
    const char* title;
    std::optional<std::pair<uid_t, gid_t>> user;
  };
  std::vector<Runner> runners = {{"this user", std::nullopt}};
  if (geteuid() == 0 && OthersMaySearch(std::filesystem::temp_directory_path())) {
    runners.push_back({"an unprivileged user", std::make_pair(65534, 65534)});
  }
  for (const Runner& runner : runners) {
    for (mode_t mode : {02755u, 01644u, 04755u, 06750u}) {
      SCOPED_TRACE(testing::Message() << runner.title << " " << std::oct << mode);
      ScopedTempDir dir;
      auto out = dir.Write("OUT", kOld);
      CustdatRun run({"make", out.string()});
      run.Input(kList);
      if (runner.user) {
        auto [uid, gid] = *runner.user;
        ASSERT_EQ(chown(dir.path().c_str(), uid, gid), 0);
        ASSERT_EQ(chown(out.c_str(), uid, gid), 0);
        run.AsUser(uid, gid, dir.path());
      }
      ASSERT_EQ(chmod(out.c_str(), mode), 0);
      struct stat before = Lstat(out);
      CustdatResult made = RunCustdat(run);
      EXPECT_EQ(made.status, 0) << made.err;
      EXPECT_EQ(ReadFile(out), kRecords);
      struct stat after = Lstat(out);
      EXPECT_EQ(after.st_mode & 07777, mode) << std::oct << (after.st_mode & 07777);
      EXPECT_EQ(after.st_uid, before.st_uid);
      EXPECT_EQ(after.st_gid, before.st_gid);
    }
  }
}

// Each failure: one line, status 1, the file as it was byte for byte, nothing
// left beside it.
TEST(CustdatOutTest, AFailedMakeKeepsTheOldFile) {
  ScopedTempDir inputs;
  auto list = inputs.Write("list", kList);
  // Each case runs in a directory of its own with its file OUT.
  auto make = [] { return CustdatRun({"make", "OUT"}); };
  struct Case {
    const char* title;
    CustdatRun run;
    mode_t mode;
    std::string message;
    bool unprivileged = false;  // run as nobody, the file being root's
  };
  const Case kCases[] = {
      {"standard input is a directory", make().InputFrom(inputs.path()), 0644,
       "cannot read the list: Is a directory; nothing written"},
      {"standard input is closed", make().InputClosed(), 0644,
       "cannot read the list: Bad file descriptor; nothing written"},
      {"a file size limit", make().InputFrom(list).FileSizeLimit(5), 0644,
       "cannot write 'OUT': File too large"},
      {"a read-only file", make().InputFrom(list), 0444,
       "cannot write 'OUT': the file is read-only (mode 0444); nothing written"},
      {"a read-only file, refused by the kernel", make().InputFrom(list), 0440,
       "cannot write 'OUT': the file is read-only (mode 0440); nothing written", true},
      {"another's file", make().InputFrom(list), 0644,
       "cannot write 'OUT': Permission denied (this user may not write it); nothing written", true},
  };
  bool may_drop_privilege =
      geteuid() == 0 && OthersMaySearch(std::filesystem::temp_directory_path());
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.title);
    if (c.unprivileged && !may_drop_privilege) continue;  // the file would be the user's own
    ScopedTempDir dir;
    auto out = dir.Write("OUT", kOld);
    ASSERT_EQ(chmod(out.c_str(), c.mode), 0);
    CustdatRun run = c.run;
    if (c.unprivileged) {
      ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);  // nobody's to enter, not to write
      run.AsUser(65534, 65534, dir.path());
    }
    CustdatResult made = RunCustdat(run.In(dir.path()));
    EXPECT_EQ(made.status, 1);
    EXPECT_EQ(made.err, "custdat: " + c.message + "\n");
    EXPECT_EQ(ReadFile(out), kOld);
    EXPECT_EQ(Lstat(out).st_mode & 07777, c.mode);
    std::vector<std::string> left{"OUT"};
    if (c.unprivileged) left.push_back("custdat");  // the copy that ran
    EXPECT_EQ(Entries(dir.path()), left);
  }
}

// Why a file is refused, from its mode and what access() answered: a file
// no one may write is read-only, for root too (who is answered 0); one that
// some may write names the system's reason, a read-only file system
// included, which a test cannot make without mounting one.
TEST(CustdatOutTest, ARefusalSaysWhyTheFileMayNotBeWritten) {
  struct Case {
    mode_t mode;
    int access_error;
    std::optional<std::string> refusal;
  };
  const Case kCases[] = {
      {S_IFREG | 0644, 0, std::nullopt},
      {S_IFREG | 0200, 0, std::nullopt},
      {S_IFREG | 0002, EACCES, "Permission denied (this user may not write it)"},
      {S_IFREG | 0444, 0, "the file is read-only (mode 0444)"},
      {S_IFREG | 0444, EACCES, "the file is read-only (mode 0444)"},
      {S_IFREG | 04555, EROFS, "the file is read-only (mode 4555)"},
      {S_IFREG | 0644, EROFS, "Read-only file system"},
      {S_IFREG | 0664, EACCES, "Permission denied (this user may not write it)"},
      {S_IFREG | 0755, ETXTBSY, "Text file busy"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << std::oct << c.mode << " " << std::strerror(c.access_error));
    EXPECT_EQ(WriteRefusal(c.mode, c.access_error), c.refusal);
  }
}

TEST(CustdatOutTest, NoMemoryForTheListKeepsTheOldFile) {
  SKIP_WHERE(kUnderEmulation, kAddressSpaceLimitUnderEmulation);
#ifdef CONSOLE_SANITIZE
  GTEST_SKIP() << "a sanitizer build cannot start under an address-space limit";
#endif
  ScopedTempDir dir;
  auto out = dir.Write("OUT", kOld);
  // A sparse list far larger than the memory allowed: one long line.
  auto list = dir.path() / "list";
  {
    int fd = open(list.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 1 << 30), 0);
    close(fd);
  }
  CustdatResult made =
      RunCustdat(CustdatRun({"make", out.string()}).InputFrom(list).AddressSpaceLimit(256u << 20));
  EXPECT_EQ(made.status, 1);
  EXPECT_EQ(made.err, "custdat: out of memory; nothing written\n");
  EXPECT_EQ(ReadFile(out), kOld);
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"OUT", "list"}));
}

TEST(CustdatOutTest, AFullDeviceFailsEveryWrite) {
  ScopedTempDir dir;
  auto full = dir.path() / "full";
  MAKE_DEVICE_OR_SKIP(full, 1, 7);
  auto file = dir.Write("CUST.DAT", kRecords);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case kCases[] = {
      {{"make", full.string()}, "cannot write '" + full.string() + "': No space left on device"},
      {{"show", file.string()}, "cannot write the output: No space left on device"},
      {{"show", "--list", file.string()}, "cannot write the output: No space left on device"},
      {{"--help"}, "cannot write the help: No space left on device"},
      {{"--version"}, "cannot write the version: No space left on device"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.message);
    CustdatResult run = RunCustdat(CustdatRun(c.args).Input(kList).OutputTo(full));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "custdat: " + c.message + "\n");
  }
  EXPECT_TRUE(S_ISCHR(Lstat(full).st_mode));
}

}  // namespace

namespace {

std::string LongList() {
  std::string list;
  for (int i = 0; i < 300000; ++i) list += std::to_string(i % 60000 - 30000) + " NAME" + "\n";
  return list;
}

// What custdat make OUT of a long list did when a signal reached it while
// it wrote its new file.
struct SignalledMake {
  std::string not_traced;  // why custdat could not be traced, when it could not
  bool held_in_the_write = false;
  int status = 0;  // as waitpid tells it
  std::string out;
  std::vector<std::string> entries;  // of OUT's folder
};

// Whether the traced child is at the entry of the system call `number`;
// any other stop's signal is handed on in `deliver`. A kernel that tells a
// tracer no system call (before Linux 5.3) sets `untold`.
bool AtSystemCallEntry(pid_t pid, int status, long number, int& deliver, bool& untold) {
  if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
    deliver = WSTOPSIG(status);
    return false;
  }
  __ptrace_syscall_info info{};
  if (ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) <= 0) {
    untold = true;
    return false;
  }
  return info.op == PTRACE_SYSCALL_INFO_ENTRY && info.entry.nr == static_cast<__uint64_t>(number);
}

// Runs custdat make in a folder of its own with an old OUT, traced, and
// holds it at the entry of its fsync of the new file: the whole file is
// written under its temporary name, and the rename is still to come. The
// signal is sent there, custdat is let go, and it takes the signal as the
// fsync returns, before the rename: the same moment every run, by no
// timing. The caller of custdat may ignore one signal, as nohup does. A
// core dump, which QUIT would make, is off: the folder holds only what
// custdat leaves.
SignalledMake SignalInTheWrite(const std::filesystem::path& list, int sig, int ignored = 0) {
  SignalledMake made;
  ScopedTempDir dir;
  auto out = dir.Write("OUT", kOld);
  pid_t pid = fork();
  if (pid == 0) {
    rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    if (ignored != 0) signal(ignored, SIG_IGN);
    int in = open(list.c_str(), O_RDONLY);
    if (in < 0 || dup2(in, 0) < 0 || chdir(dir.path().c_str()) != 0) _exit(127);
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(126);
    ExecProgramWith(CUSTDAT_PATH, CUSTDAT_PATH, "make", "OUT", nullptr);
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return made;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 126) {
    made.not_traced = "this system lets no process be traced";
    return made;
  }
  if (!WIFSTOPPED(status)) return made;  // the exec's stop never came
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  int deliver = 0;
  for (;;) {
    ptrace(PTRACE_SYSCALL, pid, nullptr, deliver);
    deliver = 0;
    if (waitpid(pid, &status, 0) != pid) return made;
    if (!WIFSTOPPED(status)) {  // ended without the fsync
      made.status = status;
      return made;
    }
    bool untold = false;
    if (AtSystemCallEntry(pid, status, SYS_fsync, deliver, untold)) break;
    if (untold) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      made.not_traced = "this kernel tells a tracer no system call";
      return made;
    }
  }
  made.held_in_the_write = Entries(dir.path()).size() == 2;  // OUT and the new file
  kill(pid, sig);  // pending until custdat returns from the fsync
  ptrace(PTRACE_DETACH, pid, nullptr, 0);
  if (waitpid(pid, &made.status, 0) != pid) made.held_in_the_write = false;
  made.out = ReadFile(out);
  made.entries = Entries(dir.path());
  return made;
}

// An INT, TERM, HUP, QUIT or any other ending signal while the new file is
// being written removes it and ends custdat by that signal: OUT stays byte for byte as it was, and
// nothing else is left in the folder.
TEST(CustdatOutTest, ASignalDuringTheWriteLeavesNoTemporaryFile) {
  ScopedTempDir inputs;
  auto list = inputs.Write("list", LongList());
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGVTALRM}) {
    SCOPED_TRACE(strsignal(sig));
    SignalledMake made = SignalInTheWrite(list, sig);
    if (!made.not_traced.empty()) GTEST_SKIP() << made.not_traced;
    ASSERT_TRUE(made.held_in_the_write)
        << "custdat was never held between its new file and the rename";
    ASSERT_TRUE(WIFSIGNALED(made.status)) << std::hex << made.status;
    EXPECT_EQ(WTERMSIG(made.status), sig);
    EXPECT_EQ(made.out, kOld);
    EXPECT_EQ(made.entries, std::vector<std::string>{"OUT"});
  }
}

// A hangup that the caller ignores (nohup custdat make ...) stays ignored
// while the new file is written: the file is completed and replaces OUT.
TEST(CustdatOutTest, AnIgnoredHangupLetsTheWriteComplete) {
  ScopedTempDir inputs;
  auto list = inputs.Write("list", LongList());
  std::string records;
  for (int i = 0; i < 300000; ++i) {
    records += CustomerRecordBytes("NAME", static_cast<std::int16_t>(i % 60000 - 30000));
  }
  SignalledMake made = SignalInTheWrite(list, SIGHUP, SIGHUP);
  if (!made.not_traced.empty()) GTEST_SKIP() << made.not_traced;
  ASSERT_TRUE(made.held_in_the_write)
      << "custdat was never held between its new file and the rename";
  ASSERT_TRUE(WIFEXITED(made.status)) << std::hex << made.status;
  EXPECT_EQ(WEXITSTATUS(made.status), 0);
  EXPECT_TRUE(made.out == records) << "OUT is not the new file";
  EXPECT_EQ(made.entries, std::vector<std::string>{"OUT"});
}

}  // namespace

namespace {

// show into a pipe whose reader has gone ends silently by SIGPIPE, as the
// usual tools do, also when the caller ignores SIGPIPE.
TEST(CustdatOutTest, ShowIntoAClosedPipeEndsBySigpipe) {
  ScopedTempDir dir;
  dir.Write("CUST.DAT", kRecords);
  for (const char* form : {"show", "--list"}) {
    SCOPED_TRACE(form);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      signal(SIGPIPE, SIG_IGN);
      if (dup2(ends[1], 1) < 0 || chdir(dir.path().c_str()) != 0) _exit(127);
      if (std::string(form) == "show") {
        ExecProgramWith(CUSTDAT_PATH, CUSTDAT_PATH, "show", "CUST.DAT", nullptr);
      } else {
        ExecProgramWith(CUSTDAT_PATH, CUSTDAT_PATH, "show", "--list", "CUST.DAT", nullptr);
      }
      _exit(127);
    }
    close(ends[1]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << std::hex << status;
    EXPECT_EQ(WTERMSIG(status), SIGPIPE);
  }
}

}  // namespace
