#include "custindex_program.h"

#include <memory>

#include "console.h"
#include "custindex_locations.h"
#include "failure.h"
#include "line_batch.h"
#include "run_again.h"

namespace {

// Where each status is examined, as the failure report names it.
namespace at = custindex_locations;

constexpr char kCustomerFile[] = "CUST.DAT";

// Program-wide state of the main module, handed to the steps that use it.
CustomerFile g_file;
AccountTree g_root;
std::int64_t g_recordCounter = -1;

// What the line that explains a failure names; memory runs out at a new account.
constexpr FailureSubject kFailureSubject{"custindex", kCustomerFile, "account", "accounts",
                                         [] { return static_cast<std::uint64_t>(g_root.size()); }};

void Index(AccountTree& root, const CustomerRecord& record, std::int64_t recordNumber,
           const FailurePlace& where) {
  if (root.Holds(record.account)) {
    WriteText("Error, duplicate account number in file");
    WriteLineEnd();
    return;
  }
  CheckIo(root.InsertAccount(record, recordNumber), where);
}

}  // namespace

void LoadAccounts(CustomerFile& file, AccountTree& root, std::int64_t& recordCounter) {
  CustomerRecord record;
  CheckIo(file.Open(kCustomerFile), at::kOpen);
  CheckIo(file.ReadNext(record), at::kFirstRead);
  ++recordCounter;
  // The first record makes the root of a new tree, with no end test first.
  root.Clear();
  Index(root, record, recordCounter, at::kFirstNode);
  while (!file.AtEnd()) {
    CheckIo(file.ReadNext(record), at::kRead);
    ++recordCounter;
    Index(root, record, recordCounter, at::kNewNode);
  }
  root.Build();
}

namespace {

// The listing's lines go out a batch at a time, their names taken from the
// blocks the customer file keeps. Before a batch is handed over, the file
// must still be as those blocks were read; if it is not, or a name could
// not be read, the batch is made again from the file as it is now, and
// then a failure stops the listing at its customer's line, as a read per
// customer would.
class Listing {
 public:
  explicit Listing(CustomerFile& file) : file_(file) {}

  void Add(const AccountNode& node) {
    batch_[batched_++] = &node;
    if (!Compose(node)) {
      Remake();
    } else if (lines_.full() || batched_ == kMostBatched) {
      HandOver();
    }
  }

  void HandOver() {
    if (!file_.Unchanged()) {
      Remake();
      return;
    }
    lines_.Send();
    batched_ = 0;
  }

 private:
  static constexpr std::size_t kMostBatched = 2048;

  void Remake() {
    file_.Unchanged();  // drops what the file has changed under
    remaking_ = true;
    lines_.Truncate(0);
    for (std::size_t i = 0; i < batched_; ++i) Compose(*batch_[i]);
    remaking_ = false;
    lines_.Send();
    batched_ = 0;
  }

  bool Compose(const AccountNode& node) {
    lines_.Text("  ");
    lines_.Number(node.recordNumber + 1);
    lines_.Text("         ");
    lines_.Number(node.account);
    lines_.Text("           ");
    if (!Read(file_.SeekRecord(node.recordNumber), at::kSeek)) return false;
    if (!Read(file_.ReadNext(record_), at::kNameRead)) return false;
    lines_.Text(record_.name);
    lines_.LineEnd();
    return true;
  }

  // A failure while remaking is final: the lines before it and this
  // customer's line so far go out, then the report.
  bool Read(Status status, const FailurePlace& where) {
    if (status.ok()) return true;
    if (!remaking_) return false;
    lines_.Send();
    CheckIo(status, where);
    return false;
  }

  CustomerFile& file_;
  CustomerRecord record_;
  LineBatch lines_;
  const AccountNode* batch_[kMostBatched];
  std::size_t batched_ = 0;
  bool remaking_ = false;
};

}  // namespace

void ListAccounts(CustomerFile& file, const AccountTree& root) {
  // Off the stack (its line batch and node list are large): a small stack
  // must not fail in the listing.
  auto listing = std::make_unique<Listing>(file);
  root.WalkInOrder([&listing](const AccountNode& node) { listing->Add(node); });
  listing->HandOver();
}

int RunCustindex() {
  SetFailureSubject(kFailureSubject);
  AttachConsole();
  unsigned char answer = 'Y';
  while (UpperCase(answer) != 'N') {
    g_recordCounter = -1;
    ClearScreen();
    LoadAccounts(g_file, g_root, g_recordCounter);
    WriteText("Index   Account Number     Name");
    WriteLineEnd();
    WriteText("~~~~~   ~~~~~~~~~~~~~~     ~~~~");
    WriteLineEnd();
    ListAccounts(g_file, g_root);
    CheckIo(g_file.Close(), at::kClose);
    WriteLineEnd();
    answer = RunAgainPrompt();
  }
  return 0;
}
