#include "wordfreq_program.h"

#include <algorithm>
#include <charconv>

#include "closing_notice.h"
#include "console.h"
#include "failure.h"
#include "line_batch.h"
#include "run_again.h"

namespace {

// Where each status is examined, as the failure report names it.
constexpr std::uint16_t kSegment = 0x1000;
constexpr Location kOpenAt{kSegment, 0x0010};
constexpr Location kFirstReadAt{kSegment, 0x0020};
constexpr Location kFirstInsertAt{kSegment, 0x0028};
constexpr Location kAtEndAt{kSegment, 0x0030};
constexpr Location kReadAt{kSegment, 0x0038};
constexpr Location kInsertAt{kSegment, 0x0040};
constexpr Location kBuildAt{kSegment, 0x0044};
constexpr Location kCloseAt{kSegment, 0x0048};
constexpr Location kWalkAt{kSegment, 0x0050};

constexpr char kWordsFile[] = "WORDS.DAT";

// Program-wide state of the main module.
WordListFile g_words;
WordTree g_root;

}  // namespace

void LoadWords(WordListFile& file, WordTree& root) {
  CheckIo(file.Open(kWordsFile), kOpenAt);
  Str10 word;
  CheckIo(file.ReadWordLine(word), kFirstReadAt);
  // The first word is stored without an end test: an empty list is one
  // empty word.
  root.Clear();
  CheckIo(root.InsertWord(word), kFirstInsertAt);
  // Lines are read and counted a batch at a time. Most come straight from
  // the read buffer; the rest (where a refill falls, long lines, the end)
  // one at a time. A line that went well costs no call to check it.
  Str10 batch[WordTree::kBatch];
  bool at_end = false;
  while (!at_end) {
    std::size_t filled = 0;
    int read_status = io_status::kOk;
    Location read_at = kReadAt;
    while (filled < WordTree::kBatch) {
      if (std::size_t taken = file.ReadBufferedWords(batch + filled, WordTree::kBatch - filled)) {
        filled += taken;
        continue;
      }
      if ((read_status = file.AtEndOfWords(at_end)) != io_status::kOk) read_at = kAtEndAt;
      if (read_status != io_status::kOk || at_end) break;
      if ((read_status = file.ReadWordLine(batch[filled])) != io_status::kOk) break;
      ++filled;
    }
    // The lines read before a failed read are counted before it is told:
    // one that could not be counted came first.
    if (int status = root.InsertWords(batch, filled)) CheckIo(status, kInsertAt);
    CheckIo(read_status, read_at);
  }
  CheckIo(root.Build(), kBuildAt);
  CheckIo(file.Close(), kCloseAt);
}

void PrintWords(const WordTree& root) {
  // Lines are composed a batch at a time; the nodes lie in word order, so
  // the walk of the links reads them from front to back.
  // Off the stack: a small stack must not fail in the report.
  static LineBatch lines;
  int walked = root.WalkInOrder([&](const WordNode& node) {
    // The word, ten spaces, the count and CR LF: at most 10 + 10 + 20 + 2.
    char* const start = lines.Room(48);
    std::string_view word = node.word.view();
    char* out = std::copy(word.begin(), word.end(), start);
    out = std::fill_n(out, 10, ' ');
    out = std::to_chars(out, out + 20, root.Count(node)).ptr;
    *out++ = '\r';
    *out++ = '\n';
    lines.Used(static_cast<std::size_t>(out - start));
    if (lines.full()) lines.Send();
  });
  lines.Send();
  CheckIo(walked, kWalkAt);
}

int RunWordfreq() {
  AttachConsole();
  unsigned char answer = 'Y';
  while (UpperCase(answer) != 'N') {
    ClearScreen();
    LoadWords(g_words, g_root);
    WriteText("Word", 1);
    WriteText("Ocurrences", 15);
    WriteLineEnd();
    WriteText("~~~~     ~~~~~~~~~~");
    WriteLineEnd();
    PrintWords(g_root);
    WriteLineEnd();
    answer = RunAgainPrompt();
  }
  ShowClosingNotice();
  return 0;
}
