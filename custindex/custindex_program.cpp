#include "custindex_program.h"

#include "console.h"
#include "custindex_locations.h"
#include "failure.h"
#include "line_batch.h"
#include "program_main.h"
#include "run_again.h"

namespace {

// Where each status is examined, as the failure report names it.
namespace at = custindex_locations;

constexpr char kCustomerFile[] = "CUST.DAT";

// Program-wide state of the main module, handed to the steps that use it.
CustomerFile g_file;
AccountTree g_root;
std::int64_t g_recordCounter = -1;

// How many accounts the tree holds, as the line that explains a failure
// counts them: a plain number it reads after memory ran out. Noted after
// every insert; a pass clears the tree only right before its first.
std::uint64_t g_accounts_in_tree = 0;

// What the line that explains a failure names; memory runs out at a new account.
constexpr FailureSubject kFailureSubject{"custindex", kCustomerFile, "account", "accounts",
                                         &g_accounts_in_tree};

void Index(AccountTree& root, const CustomerRecord& record, std::int64_t recordNumber,
           const FailurePlace& where) {
  if (root.Holds(record.account)) {
    WriteText("Error, duplicate account number in file");
    WriteLineEnd();
    return;
  }
  CheckIo(NoteSize(g_accounts_in_tree, root, root.InsertAccount(record, recordNumber)), where);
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

// The listing's lines go out a batch at a time: the batch's customers are
// gathered from the walk, their records asked of the customer file in one
// call (from the blocks it keeps while they are still the file's), and
// their lines composed and handed over. A failure stops the listing at its
// customer's line, as a read per customer would: the lines before it and
// that customer's line so far go out, then the report.
class Listing {
 public:
  void List(CustomerFile& file, const AccountTree& root) {
    file_ = &file;
    root.WalkInOrder([this](const AccountNode& node) {
      batch_[batched_++] = &node;
      if (batched_ == kMostBatched) HandOver();
    });
    HandOver();
  }

 private:
  // A line is at most 2 + 20 + 9 + 6 + 11 + 10 + 2 bytes: a batch's lines
  // fit one line batch.
  static constexpr std::size_t kMostBatched = 512;

  void HandOver() {
    for (std::size_t i = 0; i < batched_; ++i) numbers_[i] = batch_[i]->recordNumber;
    std::size_t read = 0;
    Status status = file_->ReadRecords(numbers_, batched_, records_, read);
    for (std::size_t i = 0; i < read; ++i) {
      ComposeStart(*batch_[i]);
      lines_.Text(records_[i].name);
      lines_.LineEnd();
    }
    if (!status.ok()) {
      ComposeStart(*batch_[read]);
      lines_.Send();
      CheckIo(status, at::kNameRead);
    }
    lines_.Send();
    batched_ = 0;
  }

  // Two spaces, the 1-based position, nine spaces, the account, eleven spaces.
  void ComposeStart(const AccountNode& node) {
    lines_.Text("  ");
    lines_.Number(node.recordNumber + 1);
    lines_.Text("         ");
    lines_.Number(node.account);
    lines_.Text("           ");
  }

  CustomerFile* file_ = nullptr;
  LineBatch lines_;
  const AccountNode* batch_[kMostBatched];
  std::int64_t numbers_[kMostBatched];
  CustomerRecord records_[kMostBatched];
  std::size_t batched_ = 0;
};

}  // namespace

void ListAccounts(CustomerFile& file, const AccountTree& root) {
  // In static storage, as the word report's lines are: a small stack must
  // not fail in the listing, and it asks for no memory.
  static Listing listing;
  listing.List(file, root);
}

int RunCustindex() {
  AttachConsole(kFailureSubject);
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
