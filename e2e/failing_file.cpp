#include "failing_file.h"

#include <fcntl.h>
#include <linux/fuse.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

// The one node of the file system: its root, which is the file itself.
constexpr std::uint64_t kRootNode = FUSE_ROOT_ID;
constexpr std::uint32_t kFileMode = S_IFREG | 0644;  // writable: custindex opens it so
// Attributes and entries stay valid for the test's whole run.
constexpr std::uint64_t kValidSeconds = 3600;

struct Served {
  std::string bytes;
  std::uint64_t fails_from;
  int error;
};

// Sends a reply: the header and, when error is 0, the body.
void Reply(int fd, std::uint64_t unique, int error, const void* body, std::size_t size) {
  fuse_out_header header{};
  header.len = static_cast<std::uint32_t>(sizeof header + (error == 0 ? size : 0));
  header.error = -error;
  header.unique = unique;
  std::vector<char> out(header.len);
  std::memcpy(out.data(), &header, sizeof header);
  if (error == 0 && size > 0) std::memcpy(out.data() + sizeof header, body, size);
  // A reply to a request the kernel gave up on (an interrupted read) fails
  // with ENOENT: nothing to do then.
  (void)!write(fd, out.data(), out.size());
}

fuse_attr AttributesOf(const Served& served) {
  fuse_attr attr{};
  attr.ino = kRootNode;
  attr.size = served.bytes.size();
  attr.blocks = (attr.size + 511) / 512;
  attr.mode = kFileMode;
  attr.nlink = 1;
  attr.blksize = 4096;
  return attr;
}

// Answers the kernel's requests until the file system is gone.
[[noreturn]] void Serve(int fd, const Served& served) {
  // Room for the largest request the kernel sends (a write we never see
  // included), as the protocol asks of a reader.
  std::vector<char> in(FUSE_MIN_READ_BUFFER + (1 << 20));
  for (;;) {
    ssize_t n = read(fd, in.data(), in.size());
    if (n < 0 && (errno == EINTR || errno == ENOENT || errno == EAGAIN)) continue;
    if (n < static_cast<ssize_t>(sizeof(fuse_in_header))) _exit(0);  // unmounted
    fuse_in_header header;
    std::memcpy(&header, in.data(), sizeof header);
    const char* body = in.data() + sizeof header;
    switch (header.opcode) {
      case FUSE_INIT: {
        fuse_init_in init;
        std::memcpy(&init, body, sizeof init);
        fuse_init_out out{};
        out.major = FUSE_KERNEL_VERSION;
        out.minor = std::min<std::uint32_t>(init.minor, FUSE_KERNEL_MINOR_VERSION);
        out.max_readahead = init.max_readahead;
        out.max_write = 4096;
        out.time_gran = 1;
        Reply(fd, header.unique, 0, &out, sizeof out);
        break;
      }
      case FUSE_GETATTR: {
        fuse_attr_out out{};
        out.attr_valid = kValidSeconds;
        out.attr = AttributesOf(served);
        Reply(fd, header.unique, 0, &out, sizeof out);
        break;
      }
      case FUSE_OPEN: {
        // Reads go straight to the server, never through the page cache,
        // so that each comes back as the server answers it.
        fuse_open_out out{};
        out.open_flags = FOPEN_DIRECT_IO;
        Reply(fd, header.unique, 0, &out, sizeof out);
        break;
      }
      case FUSE_READ: {
        fuse_read_in read_in;
        std::memcpy(&read_in, body, sizeof read_in);
        std::uint64_t at = read_in.offset;
        std::uint64_t end = std::min<std::uint64_t>(served.bytes.size(), at + read_in.size);
        if (at >= served.fails_from && at < served.bytes.size()) {
          Reply(fd, header.unique, served.error, nullptr, 0);
          break;
        }
        end = std::min(end, std::max(at, served.fails_from));
        std::size_t size = at < end ? static_cast<std::size_t>(end - at) : 0;
        Reply(fd, header.unique, 0, served.bytes.data() + (size > 0 ? at : 0), size);
        break;
      }
      case FUSE_FLUSH:
      case FUSE_RELEASE:
      case FUSE_ACCESS:
      case FUSE_FSYNC:
        Reply(fd, header.unique, 0, nullptr, 0);
        break;
      case FUSE_FORGET:
      case FUSE_BATCH_FORGET:
      case FUSE_INTERRUPT:
        break;  // no reply is sent to these
      case FUSE_DESTROY:
        Reply(fd, header.unique, 0, nullptr, 0);
        _exit(0);
      default:
        Reply(fd, header.unique, ENOSYS, nullptr, 0);
        break;
    }
  }
}

// The test's mounts in a namespace of its own, private, so that none
// outlives the test however it ends. Once per process.
void MountsOfOurOwn() {
  static bool done = false;
  if (done) return;
  done = true;
  if (unshare(CLONE_NEWNS) == 0) mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
}

}  // namespace

FailingFile::FailingFile(const std::filesystem::path& path, std::string bytes,
                         std::uint64_t fails_from, int error)
    : path_(path) {
  if (!std::filesystem::exists(path)) std::ofstream(path).flush();
  int fd = open("/dev/fuse", O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    unavailable_ = std::string("/dev/fuse cannot be opened: ") + std::strerror(errno);
    return;
  }
  MountsOfOurOwn();
  // rootmode is octal to the kernel.
  char octal[16];
  std::snprintf(octal, sizeof octal, "%o", S_IFREG);
  std::string options = "fd=" + std::to_string(fd) + ",rootmode=" + octal +
                        ",user_id=" + std::to_string(getuid()) +
                        ",group_id=" + std::to_string(getgid()) + ",allow_other";
  if (mount("failingfile", path.c_str(), "fuse", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
    unavailable_ = std::string("FUSE cannot be mounted here: ") + std::strerror(errno);
    close(fd);
    return;
  }
  mounted_ = true;
  Served served{std::move(bytes), fails_from, error};
  server_ = fork();
  if (server_ == 0) {
    // Gone with the test, whatever ends it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == 1) _exit(0);
    Serve(fd, served);
  }
  close(fd);
  if (server_ < 0) unavailable_ = std::string("fork failed: ") + std::strerror(errno);
}

FailingFile::~FailingFile() {
  if (mounted_) umount2(path_.c_str(), MNT_DETACH);
  if (server_ > 0) {
    kill(server_, SIGKILL);
    waitpid(server_, nullptr, 0);
  }
}
