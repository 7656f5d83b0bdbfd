#pragma once

class TextConsole;

/// The question that closes every pass. Reads one character, then skips
/// the rest of its line up to and including the next 13, and one 10 right
/// after it. An empty line answers 13; its pending 10 is then skipped as an
/// ordinary character, so the user types one more line, which is ignored.
unsigned char RunAgainPrompt(TextConsole& console);

/// The upper-casing of the run-again rule: a to z only, so that no other
/// character ends the loop.
unsigned char UpperCase(unsigned char c);
