#include "wordfreq_program.h"

#include <algorithm>

#include "closing_notice.h"
#include "console.h"
#include "decimal_digits.h"
#include "failure.h"
#include "line_batch.h"
#include "line_end.h"
#include "program_main.h"
#include "run_again.h"
#include "wordfreq_locations.h"

namespace {

// Where each status is examined, as the failure report names it.
namespace at = wordfreq_locations;

constexpr char kWordsFile[] = "WORDS.DAT";

// Program-wide state of the main module.
WordListFile g_words;
WordTree g_root;

// How many distinct words the tree holds, as the line that explains a
// failure counts them: a plain number it reads after memory ran out. Noted
// after every insert; a pass clears the tree only right before its first.
std::uint64_t g_words_in_tree = 0;

// What the line that explains a failure names; memory runs out at a new word.
constexpr FailureSubject kFailureSubject{"wordfreq", kWordsFile, "distinct word", "distinct words",
                                         &g_words_in_tree};

}  // namespace

void LoadWords(WordListFile& file, WordTree& root) {
  CheckIo(file.Open(kWordsFile), at::kOpen);
  Str10 word;
  CheckIo(file.ReadWordLine(word), at::kFirstRead);
  // The first word is stored without an end test: an empty list is one
  // empty word.
  root.Clear();
  CheckIo(NoteSize(g_words_in_tree, root, root.InsertWord(word)), at::kFirstNode);
  // Lines are read and counted a batch at a time. Most come straight from
  // the read buffer; the rest (where a refill falls, long lines, the end)
  // one at a time. A line that went well costs no call to check it.
  Str10 batch[WordTree::kBatch];
  bool at_end = false;
  while (!at_end) {
    std::size_t filled = 0;
    Status read_status;
    const FailurePlace* read_at = &at::kRead;
    while (filled < WordTree::kBatch) {
      if (std::size_t taken = file.ReadBufferedWords(batch + filled, WordTree::kBatch - filled)) {
        filled += taken;
        continue;
      }
      read_status = file.AtEndOfWords(at_end);
      if (!read_status.ok()) read_at = &at::kEndTest;
      if (!read_status.ok() || at_end) break;
      read_status = file.ReadWordLine(batch[filled]);
      if (!read_status.ok()) break;
      ++filled;
    }
    // The lines read before a failed read are counted before it is told:
    // one that could not be counted came first.
    CheckIo(NoteSize(g_words_in_tree, root, root.InsertWords(batch, filled)), at::kNewNode);
    CheckIo(read_status, *read_at);
  }
  CheckIo(root.Build(), at::kNewNode);
  CheckIo(file.Close(), at::kClose);
}

void PrintWords(const WordTree& root) {
  // Lines are composed a batch at a time; the nodes lie in word order, so
  // the walk of the links reads them from front to back.
  // In static storage, as the customer listing's lines are: a small stack
  // must not fail in the report, and it asks for no memory.
  static LineBatch lines;
  root.WalkInOrder([&](const WordNode& node) {
    // The word, ten spaces, the count and CR LF: at most 10 + 10 + 20 + 2.
    char* const start = lines.Room(48);
    char* out = node.word.CopyPadded(start);
    out = std::fill_n(out, 10, ' ');
    out = PutDecimal(out, root.Count(node));
    out = std::copy(kLineEnd.begin(), kLineEnd.end(), out);
    lines.Used(static_cast<std::size_t>(out - start));
    if (lines.full()) lines.Send();
  });
  lines.Send();
}

int RunWordfreq() {
  AttachConsole(kFailureSubject);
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
