#include "wordfreq_program.h"

int main() { return RunWordfreq(); }
