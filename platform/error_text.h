#pragma once

#include <cstddef>

/// The description of an error number, untranslated ("No such file or
/// directory"), taking no memory and no locale, so that a failure can
/// explain itself whatever ran out: an errno that stands for one of the
/// system's own errors (system_error.h) in the system's words, any other
/// in the C library's, from its table or written into room. nullptr for a
/// number that neither knows.
const char* ErrorText(int error, char* room, std::size_t size);

/// The C library's description alone, from its table or written into room.
const char* LibraryErrorText(int error, char* room, std::size_t size);
