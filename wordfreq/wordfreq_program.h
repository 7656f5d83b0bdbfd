#pragma once

#include "wordlist.h"
#include "wordtree.h"

/// Builds a new word tree from WORDS.DAT in the current directory; the
/// previous pass's tree is released. Stops the process on any failure.
void LoadWords(WordListFile& file, WordTree& root);

/// Writes one report line per word in ascending order: the word, ten
/// spaces and its count.
void PrintWords(const WordTree& root);

/// The whole program: passes until the answer is n or N, then the notice.
int RunWordfreq();
