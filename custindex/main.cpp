#include "custindex_program.h"

int main() { return RunCustindex(); }
