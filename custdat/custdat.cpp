// custdat: makes CUST.DAT files from text and shows them as text.
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "custdat_commands.h"
#include "custdat_io.h"
#include "program_info.h"
#include "write_signals.h"

namespace {

// 23 lines in all, for a terminal of 24.
constexpr char kHelp[] =
    "usage: custdat make [--allow-empty] [--] OUT < LIST\n"
    "       custdat show [--list] [--raw] [--] FILE\n"
    "       custdat -h | --help | -V | --version\n"
    "\n"
    "make  writes the customer file OUT from lines \"ACCOUNT NAME\" on standard\n"
    "      input: ACCOUNT from -32768 to 32767, one space, then a NAME of up to 10\n"
    "      characters in the locale's set, each stored as its code page 437 byte\n"
    "      (e acute is 130); \\xHH gives any byte, \\\\ a backslash. Empty lines and\n"
    "      lines that start with # are skipped. A bad line, or an empty list unless\n"
    "      --allow-empty is given, is reported and nothing is written. A regular\n"
    "      OUT (or a link to one) is replaced whole, keeping its mode, or left as\n"
    "      it was; a read-only one is refused; a device or FIFO is written through.\n"
    "show  prints each record of FILE as POSITION, ACCOUNT, NAME LENGTH and NAME,\n"
    "      tab-separated, and flags a partial last record (status 1). Names are\n"
    "      in the locale's set, with \\xHH where it has no character, for 0, 7, 8,\n"
    "      9, 10 and 13, and to a terminal for 128 to 159 of an 8-bit set.\n"
    "      --list  prints \"ACCOUNT NAME\" lines that make reads back\n"
    "      --raw   writes \\xHH for every name byte outside 32 to 126\n"
    "--    ends the options: what follows is a file, even a name that starts with -\n"
    "\n"
    "Exit status: 0 done; 1 a bad line, an empty list, a partial record or a\n"
    "failed read or write; 2 a usage error.\n"
    // The build's hint for its own manual page, empty for the installed
    // program (cmake/console_program.cmake).
    "The manual: man custdat" CONSOLE_MANUAL_NOTE "\n";

struct Arguments {
  std::string command;
  std::vector<std::string> operands;
  std::optional<Asked> asked;  // help or the version, instead of a command
  bool allow_empty = false;
  bool list = false;
  bool raw = false;
};

bool IsOption(const std::string& arg) { return arg.size() >= 2 && arg[0] == '-'; }

// An argument as a usage error quotes it, cut to about a screen line.
std::string QuotedArgument(const std::string& arg) { return Quoted(arg, kMostQuoted); }

// What custdat's own arguments ask: a command and its options, or help or
// the version alone. Answers what is wrong with them, or nothing.
std::optional<std::string> Parse(const std::vector<std::string>& args, Arguments& parsed) {
  if (args.empty()) return "no command given";
  parsed.command = args[0];
  if (parsed.command == "--help" || parsed.command == "-h") parsed.asked = Asked::kHelp;
  if (parsed.command == "--version" || parsed.command == "-V") parsed.asked = Asked::kVersion;
  if (parsed.asked) {
    if (args.size() > 1) return "extra operand " + QuotedArgument(args[1]);
    return std::nullopt;
  }
  if (IsOption(parsed.command)) return "unknown option " + QuotedArgument(parsed.command);
  if (parsed.command != "make" && parsed.command != "show") {
    return "unknown command " + QuotedArgument(parsed.command);
  }
  bool make = parsed.command == "make";
  bool options_end = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_end || !IsOption(arg)) {
      parsed.operands.push_back(arg);
    } else if (arg == "--") {
      options_end = true;
    } else if (arg == "--help" || arg == "-h") {
      parsed.asked = Asked::kHelp;
    } else if (make && arg == "--allow-empty") {
      parsed.allow_empty = true;
    } else if (!make && arg == "--list") {
      parsed.list = true;
    } else if (!make && arg == "--raw") {
      parsed.raw = true;
    } else {
      return parsed.command + " has no option " + QuotedArgument(arg);
    }
  }
  if (parsed.asked || parsed.operands.size() == 1) return std::nullopt;
  if (parsed.operands.empty()) return make ? "make needs its OUT file" : "show needs its FILE";
  return "extra operand " + QuotedArgument(parsed.operands[1]);
}

int Run(const std::vector<std::string>& args) {
  Arguments parsed;
  if (auto problem = Parse(args, parsed)) return RefuseUsage(kCustdat, *problem);
  if (parsed.asked) return Answer(*parsed.asked, kCustdat, {kHelp});
  if (parsed.command == "make") return MakeCommand(parsed.operands[0], parsed.allow_empty);
  return ShowCommand(parsed.operands[0], parsed.raw ? NameForm::kRaw : NameForm::kGlyphs,
                     parsed.list);
}

}  // namespace

int main(int argc, char** argv) {
  NoteProgramStart(argc, argv);
  // A file size limit is a failed write to report, not a death that leaves
  // a temporary file behind.
  IgnoreFileSizeLimitSignal();
  // Output into a pipe whose reader has gone ends the command silently by
  // SIGPIPE, as the usual tools do, even when the caller ignored it.
  LetBrokenPipeEnd();
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::bad_alloc&) {
    // Nothing is written before the whole list is in memory, so OUT is as it was.
    return ReportFailure("out of memory; nothing written");
  }
}
