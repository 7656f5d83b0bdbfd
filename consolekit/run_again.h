#pragma once

#include "text_console.h"

/// The question that closes every pass. Reads one character, then skips
/// the rest of its line up to and including the next 13, and one 10 right
/// after it. An empty line answers 13; its pending 10 is then skipped as an
/// ordinary character, so the user types one more line, which is ignored.
unsigned char RunAgainPrompt(TextConsole& console);
