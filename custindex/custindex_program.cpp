#include "custindex_program.h"

#include "console.h"
#include "io_status.h"

namespace {

// Where each status is examined, as the failure report names it.
constexpr std::uint16_t kSegment = 0x2000;
constexpr Location kOpenAt{kSegment, 0x0010};
constexpr Location kFirstReadAt{kSegment, 0x0020};
constexpr Location kFirstInsertAt{kSegment, 0x0028};
constexpr Location kReadAt{kSegment, 0x0038};
constexpr Location kInsertAt{kSegment, 0x0040};
constexpr Location kSeekAt{kSegment, 0x0060};
constexpr Location kNameReadAt{kSegment, 0x0068};
constexpr Location kWalkAt{kSegment, 0x0070};
constexpr Location kCloseAt{kSegment, 0x0080};

constexpr char kCustomerFile[] = "CUST.DAT";

// Program-wide state of the main module.
CustomerFile g_file;
CustomerRecord g_record;
AccountTree g_root;
std::int64_t g_recordCounter = -1;

void Index(AccountTree& root, std::int64_t recordNumber, Location where) {
  switch (root.InsertAccount(g_record, recordNumber)) {
    case InsertOutcome::kIndexed:
      return;
    case InsertOutcome::kDuplicate:
      WriteText("Error, duplicate account number in file");
      WriteLineEnd();
      return;
    case InsertOutcome::kNoMemory:
      FailureStop(io_status::kNoMemory, where);
  }
}

}  // namespace

void LoadAccounts(CustomerFile& file, AccountTree& root, std::int64_t& recordCounter) {
  CheckIo(file.Open(kCustomerFile), kOpenAt);
  CheckIo(file.ReadNext(g_record), kFirstReadAt);
  ++recordCounter;
  // The first record makes the root of a new tree, with no end test first.
  root.Clear();
  Index(root, recordCounter, kFirstInsertAt);
  while (!file.AtEnd()) {
    CheckIo(file.ReadNext(g_record), kReadAt);
    ++recordCounter;
    Index(root, recordCounter, kInsertAt);
  }
}

void ListAccounts(CustomerFile& file, const AccountTree& root) {
  int status = WalkInOrder(root.root(), [&file](const AccountNode& node) {
    WriteText("  ");
    WriteNumber(node.recordNumber + 1);
    WriteText("         ");
    WriteNumber(node.account);
    WriteText("           ");
    CheckIo(file.SeekRecord(node.recordNumber), kSeekAt);
    CheckIo(file.ReadNext(g_record), kNameReadAt);
    WriteText(g_record.name);
    WriteLineEnd();
  });
  CheckIo(status, kWalkAt);
}

int RunCustindex() {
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
    CheckIo(g_file.Close(), kCloseAt);
    WriteLineEnd();
    answer = RunAgainPrompt();
  }
  return 0;
}
