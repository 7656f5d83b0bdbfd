// The word list reader against a plain reading of the line rules.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "wordlist.h"

namespace {

// The line rules, byte by byte, with nothing clever.
std::vector<std::string> Reference(const unsigned char* data, std::size_t size) {
  std::size_t at = 0;
  auto peek = [&] { return at < size ? data[at] : 26; };
  std::vector<std::string> words;
  do {
    std::string word;
    while (peek() != 13 && peek() != 26 && word.size() < 10) word += static_cast<char>(data[at++]);
    while (peek() != 26) {
      unsigned char b = data[at++];
      if (b == 13) {
        if (peek() == 10) ++at;
        break;
      }
    }
    words.push_back(word);
  } while (peek() != 26);
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  InputFile input(data, size);
  WordListFile file;
  Require(file.Open(input.path()).code() == 0);
  std::vector<std::string> words;
  Str10 word;
  Require(file.ReadWordLine(word).code() == 0);
  words.emplace_back(word.view());
  // Batches straight from the buffer, as loading takes them, of a size the
  // input picks; 0 reads every line alone.
  std::size_t batch = size % 65;
  std::vector<Str10> taken(batch);
  for (;;) {
    if (std::size_t n = batch == 0 ? 0 : file.ReadBufferedWords(taken.data(), batch)) {
      Require(n <= batch);
      for (std::size_t i = 0; i < n; ++i) words.emplace_back(taken[i].view());
      continue;
    }
    bool at_end = false;
    Require(file.AtEndOfWords(at_end).code() == 0);
    if (at_end) break;
    Require(file.ReadWordLine(word).code() == 0);
    Require(word.size() <= 10);
    words.emplace_back(word.view());
  }
  Require(file.Close().code() == 0);
  Require(words == Reference(data, size));
  return 0;
}
