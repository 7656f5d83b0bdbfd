#pragma once

#include <string>

#include "custdat_format.h"

/// The two commands of custdat. Each writes its own messages and answers
/// the exit status.

/// make: the list on standard input becomes the customer file OUT. Nothing
/// is written unless the whole list reads well; an empty list only with
/// allow_empty.
int MakeCommand(const std::string& out, bool allow_empty);

/// show: the records of FILE on standard output, one a line, described or
/// (with as_list) as the list that make reads.
int ShowCommand(const std::string& path, NameForm form, bool as_list);
