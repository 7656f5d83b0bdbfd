#pragma once

// nl_langinfo where the C library has none: the one item asked, the
// locale's character set, is UTF-8, the set the text is kept in before it
// goes to a console that takes UTF-16.
enum : int { CODESET = 14 };

inline const char* nl_langinfo(int) { return "UTF-8"; }
