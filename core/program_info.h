#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>

#include "message_quote.h"

/// What every program says about itself and its arguments, in one way:
/// the help, the version line, a usage error and a failure line. A
/// program with arguments of its own (custdat's commands) reads them
/// itself and answers through the same calls.

/// The first thing a program does: its standard streams taken as bytes,
/// and argv[0] noted as its name for messages where the system keeps no
/// invoked name (program_name.h).
void NoteProgramStart(int argc, const char* const* argv);

/// Writes NAME, ": " and the parts as one line on standard error; a
/// failure to write there has nowhere else to go.
void Complain(std::string_view name, std::initializer_list<std::string_view> parts);

/// A usage error: "NAME: PROBLEM (try 'NAME --help')" on standard error.
/// Returns 2, the status of a usage error.
int RefuseUsage(std::string_view name, std::string_view problem);

/// What an option asks to be answered instead of the program's run.
enum class Asked { kHelp, kVersion };

/// Writes the parts of help, or the version line "NAME VERSION", on
/// standard output. Returns 0, or 1 when the text could not be written
/// (said on standard error); a pipe whose reader has gone ends the process
/// silently by SIGPIPE, as the usual tools do.
int Answer(Asked asked, std::string_view name, std::initializer_list<std::string_view> help);

/// What a program's arguments ask of it before it does anything else.
///
/// The programs take no arguments and ignore any they are given, but for
/// their options: an argument that begins with "-" (the lone "-" aside)
/// is an option, up to a "--", after which nothing is one. -h and --help
/// write the parts of help, -V and --version the version line, both on
/// standard output; the first of them decides. Any other option is a usage
/// error, even next to --help: one line on standard error that names it
/// (QuoteBytes) and points to --help. No prefix of an option stands for it.
///
/// Returns the exit status when the program is to end there (Answer's, or
/// RefuseUsage's), nothing when it is to run as usual. Notes the program's
/// start first.
std::optional<int> AnswerArguments(int argc, const char* const* argv, std::string_view name,
                                   std::initializer_list<std::string_view> help);
