#pragma once

/// The program's name as it was invoked, without its folder, for messages
/// ("wordfreq: ..."). NoteProgramName hands it argv[0] at start where the
/// system cannot tell it by itself; before that it may be "?".
const char* ProgramName();
void NoteProgramName(const char* argv0);
