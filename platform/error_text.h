#pragma once

#include <cstddef>

/// The C library's description of an error number, untranslated ("No such
/// file or directory"), taking no memory and no locale, so that a failure
/// can explain itself whatever ran out: from the library's table, or
/// written into room. nullptr for a number the library does not know.
const char* ErrorText(int error, char* room, std::size_t size);
