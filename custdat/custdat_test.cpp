// The custdat command as a user runs it: making and showing files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "custdat_run.h"
#include "customer_record_bytes.h"
#include "emulation.h"
#include "program_version.h"
#include "read_to_end.h"
#include "scoped_temp_dir.h"

namespace {

CustdatResult Make(const std::filesystem::path& out, const std::string& list) {
  return RunCustdat(CustdatRun({"make", out.string()}).Input(list));
}

std::string OldRecords() { return CustomerRecordBytes("OLD", 9); }

CustdatResult Show(std::vector<std::string> args) {
  args.insert(args.begin(), "show");
  return RunCustdat(CustdatRun(args));
}

TEST(CustdatCommandTest, MakeThenShowRoundTrips) {
  ScopedTempDir dir;
  auto list = dir.Write("list.txt", "# comment\r\n517 SMITH\r\n\r\n-1 VAN DYKE\n42 \\x07BELL\n");
  auto out = dir.path() / "CUST.DAT";
  CustdatResult made = RunCustdat(CustdatRun({"make", out.string()}).InputFrom(list));
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(ReadFile(out), CustomerRecordBytes("SMITH", 517) + CustomerRecordBytes("VAN DYKE", -1) +
                               CustomerRecordBytes("\x07"
                                                   "BELL",
                                                   42));
  CustdatResult shown = Show({out.string()});
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.out, "1\t517\t5\tSMITH\n2\t-1\t8\tVAN DYKE\n3\t42\t5\t\\x07BELL\n");
}

// A refused line is named by its number, comments and empty lines
// counted, and quoted as every message quotes (each byte outside printable
// ASCII as \xHH, in every locale) up to about a screen line, never cutting
// an escape; the file OUT stays as it was and no temporary file is left.
TEST(CustdatCommandTest, ARefusedLineIsNamedAndQuotedAndNothingIsWritten) {
  struct Case {
    const char* locale;
    std::string line;
    std::string message;  // of its line 3
  };
  const std::string kLong = "1 " + std::string(69, 'A');
  const Case kCases[] = {
      {"C.UTF-8", "2 ELEVENBYTES", "the name has 11 characters; at most 10 fit: 2 ELEVENBYTES"},
      {"C.UTF-8", "3 \x1B]0;owned\x07\x1B[2J\x9B",
       "\\x1B (U+001B) is a control character; write it as \\x1B or as its glyph \xE2\x86\x90: 3 "
       "\\x1B]0;owned\\x07\\x1B[2J\\x9B"},
      {"C.UTF-8", "2 S\xC3\xB8ren",
       "\\xC3\\xB8 (U+00F8) has no code page byte; write \\xHH for a byte of its own: 2 "
       "S\\xC3\\xB8ren"},
      {"xx_XX.ISO-8859-1", "2 S\xF8ren",
       "\\xF8 has no code page byte; write \\xHH for a byte of its own: 2 S\\xF8ren"},
      {"C.UTF-8", "7 ABCDEFGHIJK\x85",
       "the name is not UTF-8 text; write \\xHH for a byte of its own: 7 ABCDEFGHIJK\\x85"},
      {"xx_XX.ISO-8859-1", "7 ABCDEFGHIJK\x85",
       "\\x85 has no code page byte; write \\xHH for a byte of its own: 7 ABCDEFGHIJK\\x85"},
      {"xx_XX.KOI8-R", "7 ABCDEFGHIJK\x85",  // 0x85 is a box corner there
       "the name has 12 characters; at most 10 fit: 7 ABCDEFGHIJK\\x85"},
      {"xx_XX.ISO-8859-1", "7 caf\xE9 ABCDEFG",  // é is a name's character there
       "the name has 12 characters; at most 10 fit: 7 caf\\xE9 ABCDEFG"},
      {"C", "7 ABCDEFGHIJK\x85",
       "\\x85 has no code page byte; write \\xHH for a byte of its own: 7 ABCDEFGHIJK\\x85"},
      {"C", "7 caf\xE9",
       "\\xE9 has no code page byte; write \\xHH for a byte of its own: 7 caf\\xE9"},
      {"C.UTF-8", kLong + std::string(1 << 20, 'A'),
       "the name has 1048645 characters; at most 10 fit: " + kLong + "A..."},
      {"C.UTF-8", kLong + "\x1B" + std::string(1 << 20, 'A'),
       "\\x1B (U+001B) is a control character; write it as \\x1B or as its glyph "
       "\xE2\x86\x90: " +
           kLong + "..."},
      {"xx_XX.ISO-8859-1", "7 A\tB",  // the set has no character for the tab's glyph
       "\\x09 is a control character; write it as \\x09: 7 A\\x09B"},
      {"C", "7 A\x1B", "\\x1B is a control character; write it as \\x1B: 7 A\\x1B"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.message.substr(0, 40));
    // UTF-8 and ASCII are in every C library; the 8-bit sets need converters.
    if (kCrossSysroot && std::string_view(c.locale) != "C.UTF-8" &&
        std::string_view(c.locale) != "C") {
      continue;
    }
    ScopedTempDir dir;
    auto out = dir.Write("CUST.DAT", "keep me");
    CustdatResult made = RunCustdat(CustdatRun({"make", out.string()})
                                        .Input("1 OK\n# note\n" + c.line + "\n")
                                        .Locale(c.locale));
    EXPECT_EQ(made.status, 1);
    ASSERT_LT(made.err.size(), 200u);  // a long quote would flood the report
    EXPECT_EQ(made.err, "custdat: line 3: " + c.message + "\n");
    EXPECT_EQ(ReadFile(out), "keep me");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"CUST.DAT"});
  }
}

// Every name a message quotes, a file's or an argument, is in single quotes
// and quoted whole as every message quotes, the same in every locale: each
// byte outside printable ASCII as \xHH.
TEST(CustdatCommandTest, NamesInMessagesAreQuotedInEveryLocale) {
  SKIP_WHERE(kCrossSysroot, kNoConvertersInCrossSysroot);
  ScopedTempDir dir;
  const std::string base = dir.path().string() + "/";
  dir.Write("partial\a",
            "\x02"
            "AB");
  dir.Write("file\x1B", "");
  auto read_only = dir.Write("read-only\x1B[31m", OldRecords());
  ASSERT_EQ(chmod(read_only.c_str(), 0444), 0);
  std::filesystem::create_directory(dir.path() / "folder\x9B");
  struct Case {
    const char* locale;
    std::vector<std::string> args;
    std::string message;
  };
  const Case kCases[] = {
      {"xx_XX.ISO-8859-1",
       {"show",
        "\x9B"
        "2J"},
       "'\\x9B2J': No such file or directory"},
      {"xx_XX.KOI8-R",
       {"show",
        "\x9B"
        "2J"},
       "'\\x9B2J': No such file or directory"},
      {"C.UTF-8",
       {"show",
        "\xC2\x9B"
        "2J"},
       "'\\xC2\\x9B2J': No such file or directory"},
      {"C.UTF-8",
       {"show", "--list", "\x1B]0;title\a\x1B[2J"},
       "'\\x1B]0;title\\x07\\x1B[2J': No such file or directory"},
      {"C.UTF-8", {"show", "caf\xC3\xA9"}, "'caf\\xC3\\xA9': No such file or directory"},
      {"xx_XX.ISO-8859-1", {"show", "caf\xE9"}, "'caf\\xE9': No such file or directory"},
      {"C", {"show", "caf\xE9"}, "'caf\\xE9': No such file or directory"},
      {"C.UTF-8",
       {"show", "--list", base + "partial\a"},
       "'" + base + "partial\\x07': partial record 1: 3 of 13 bytes"},
      {"C.UTF-8",
       {"make", base + "missing/\x1B[31m"},
       "cannot make a new file beside '" + base + "missing/\\x1B[31m': No such file or directory"},
      {"xx_XX.ISO-8859-1",
       {"make", base + "file\x1B/OUT"},
       "'" + base + "file\\x1B/OUT': Not a directory"},
      {"C", {"make", base + "folder\x9B"}, "'" + base + "folder\\x9B': Is a directory"},
      {"C.UTF-8",
       {"make", read_only.string()},
       "cannot write '" + base +
           "read-only\\x1B[31m': the file is read-only (mode 0444); nothing written"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.message);
    CustdatResult run = RunCustdat(CustdatRun(c.args).Input("1 A\n").Locale(c.locale));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "custdat: " + c.message + "\n");
  }
  EXPECT_EQ(ReadFile(read_only), OldRecords());
}

TEST(CustdatCommandTest, ShowFlagsAPartialLastRecord) {
  ScopedTempDir dir;
  auto file = dir.Write("CUST.DAT", CustomerRecordBytes("X", 5) +
                                        "\x02"
                                        "AB");
  CustdatResult shown = Show({file.string()});
  EXPECT_EQ(shown.status, 1);
  EXPECT_EQ(shown.out, "1\t5\t1\tX\npartial record 2: 3 of 13 bytes\n");
  // A list keeps to the lines make reads; the notice goes to the messages.
  CustdatResult listed = Show({"--list", file.string()});
  EXPECT_EQ(listed.status, 1);
  EXPECT_EQ(listed.out, "5 X\n");
  EXPECT_EQ(listed.err, "custdat: '" + file.string() + "': partial record 2: 3 of 13 bytes\n");
}

TEST(CustdatCommandTest, AccentedNamesAreCodePageBytes) {
  ScopedTempDir dir;
  auto out = dir.path() / "CUST.DAT";
  CustdatResult made = Make(out,
                            "12 caf\xC3\xA9\n13 Gr\xC3\xBC\xC3\x9F"
                            "e\n14 \xC3\x85ngstr\xC3\xB6m\n");
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(ReadFile(out), CustomerRecordBytes("caf\x82", 12) +
                               CustomerRecordBytes("Gr\x81\xE1"
                                                   "e",
                                                   13) +
                               CustomerRecordBytes("\x8Fngstr\x94m", 14));
  CustdatResult shown = Show({out.string()});
  EXPECT_EQ(shown.out,
            "1\t12\t4\tcaf\xC3\xA9\n2\t13\t5\tGr\xC3\xBC\xC3\x9F"
            "e\n3\t14\t8\t\xC3\x85ngstr\xC3\xB6m\n");
  CustdatResult raw = Show({"--raw", out.string()});
  EXPECT_EQ(raw.out, "1\t12\t4\tcaf\\x82\n2\t13\t5\tGr\\x81\\xE1e\n3\t14\t8\t\\x8Fngstr\\x94m\n");
}

// show --list prints what make reads: every byte value, in either form,
// comes back in the same records.
TEST(CustdatCommandTest, ShowListThenMakeGivesBackTheSameRecords) {
  ScopedTempDir dir;
  std::string records = CustomerRecordBytes("", -32768) + CustomerRecordBytes(" lead  ", 32767) +
                        CustomerRecordBytes("#x", 0) + CustomerRecordBytes("caf\x82", 12);
  for (int b = 0; b < 256; b += 8) {
    std::string name;
    for (int k = 0; k < 8; ++k) name += static_cast<char>(b + k);
    records += CustomerRecordBytes(name, b);
  }
  auto file = dir.Write("CUST.DAT", records);
  for (const char* form : {"--list", "--raw"}) {
    SCOPED_TRACE(form);
    std::vector<std::string> args = {"--list", file.string()};
    if (std::string(form) == "--raw") args.insert(args.begin(), "--raw");
    CustdatResult listed = Show(args);
    ASSERT_EQ(listed.status, 0) << listed.err;
    auto again = dir.path() / "AGAIN.DAT";
    CustdatResult made = Make(again, listed.out);
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(ReadFile(again), records);
  }
}

TEST(CustdatCommandTest, AnEmptyListIsRefusedUnlessAllowed) {
  struct Case {
    const char* title;
    std::string list;
  };
  const Case kCases[] = {
      {"nothing at all", ""},
      {"only comments and empty lines", "# customers\n\n#\r\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.title);
    ScopedTempDir dir;
    auto kept = dir.Write("KEPT.DAT", CustomerRecordBytes("A", 1));
    auto fresh = dir.path() / "NEW.DAT";
    for (const auto& out : {kept, fresh}) {
      CustdatResult made = Make(out, c.list);
      EXPECT_EQ(made.status, 1);
      EXPECT_EQ(made.err,
                "custdat: the list holds no records; nothing written (--allow-empty writes an "
                "empty file)\n");
    }
    EXPECT_EQ(ReadFile(kept), CustomerRecordBytes("A", 1));
    EXPECT_FALSE(std::filesystem::exists(fresh));
    CustdatResult allowed =
        RunCustdat(CustdatRun({"make", "--allow-empty", kept.string()}).Input(c.list));
    EXPECT_EQ(allowed.status, 0) << allowed.err;
    EXPECT_EQ(ReadFile(kept), "");
  }
}

TEST(CustdatCommandTest, UsageErrorsSayWhatWasWrong) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case kCases[] = {
      {{}, "no command given"},
      {{"bogus", "x"}, "unknown command 'bogus'"},
      {{"-"}, "unknown command '-'"},
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--hel"}, "unknown option '--hel'"},
      {{"-x", "show", "F"}, "unknown option '-x'"},
      {{"-x\x1B[2J"}, "unknown option '-x\\x1B[2J'"},
      {{"--help", "extra"}, "extra operand 'extra'"},
      {{"-h", "--version"}, "extra operand '--version'"},
      {{"--version", "extra"}, "extra operand 'extra'"},
      {{"-V", "-V"}, "extra operand '-V'"},
      {{"show"}, "show needs its FILE"},
      {{"show", "A", "B"}, "extra operand 'B'"},
      {{"show", "A", "B", "C"}, "extra operand 'B'"},
      {{"make"}, "make needs its OUT file"},
      {{"make", "A", "\x1b[2J"}, "extra operand '\\x1B[2J'"},
      {{"make", "--list", "A"}, "make has no option '--list'"},
      {{"show", "--allow-empty", "A"}, "show has no option '--allow-empty'"},
      // The version is asked for alone; help also among a command's options.
      {{"show", "-V", "A"}, "show has no option '-V'"},
      {{"make", "--version", "A"}, "make has no option '--version'"},
      {{"show", "-x\x1B[2J", "A"}, "show has no option '-x\\x1B[2J'"},
      // Bytes above 127 are escaped too, UTF-8 text among them.
      {{"sh\xC3\xB6w", "F"}, "unknown command 'sh\\xC3\\xB6w'"},
      {{"show", "--r\xC3\xA4w", "F"}, "show has no option '--r\\xC3\\xA4w'"},
      {{"--hel\xE9"}, "unknown option '--hel\\xE9'"},
      // A long argument is quoted up to 72 bytes, then "...", never cutting
      // an escape.
      {{"--" + std::string(70, 'x')}, "unknown option '--" + std::string(70, 'x') + "'"},
      {{"--" + std::string(120000, 'x')}, "unknown option '--" + std::string(70, 'x') + "...'"},
      {{std::string(100, 'c')}, "unknown command '" + std::string(72, 'c') + "...'"},
      {{"show", "-" + std::string(70, 'a') + "\x1B"},
       "show has no option '-" + std::string(70, 'a') + "...'"},
      {{"make", "A", std::string(68, 'b') + "\x1B" + "bb"},
       "extra operand '" + std::string(68, 'b') + "\\x1B...'"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.message.substr(0, 80));
    CustdatResult run = RunCustdat(CustdatRun(c.args));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "custdat: " + c.message + " (try 'custdat --help')\n");
  }
}

// The help fits a terminal of 80x24 with the line of the shell's next
// prompt, names every option, and ends with how to read the manual, also
// before it is installed.
TEST(CustdatCommandTest, HelpFitsTheScreenAndNamesTheManual) {
  CustdatResult help = RunCustdat(CustdatRun({"--help"}));
  EXPECT_EQ(help.status, 0);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < help.out.size();) {
    std::size_t end = help.out.find('\n', at);
    ASSERT_NE(end, std::string::npos) << "the last line has no line end";
    lines.push_back(help.out.substr(at, end - at));
    at = end + 1;
  }
  EXPECT_LE(lines.size(), 23u);
  for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
  for (const char* part : {"usage: custdat make [--allow-empty] [--] OUT < LIST\n",
                           "custdat show [--list] [--raw] [--] FILE\n",
                           "custdat -h | --help | -V | --version\n", "\n--    ends the options"}) {
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
  }
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "The manual: man custdat (not installed: man -l build/man/custdat.1)");
}

// -h or --help, first or among a command's options, is answered with the
// help; -V or --version, first and alone, with the version line, the
// package's, the one the build sets. Either on standard output alone.
TEST(CustdatCommandTest, HelpAndVersionAreAnswered) {
  const CustdatResult help = RunCustdat(CustdatRun({"--help"}));
  ASSERT_NE(help.out.find("usage: custdat make"), std::string::npos) << help.out;
  const std::string version = std::string("custdat ") + kProgramVersion + "\n";
  struct Case {
    std::vector<std::string> args;
    const std::string& out;
  };
  const Case kCases[] = {
      {{"--help"}, help.out},          {{"-h"}, help.out},       {{"make", "--help"}, help.out},
      {{"show", "x", "-h"}, help.out}, {{"--version"}, version}, {{"-V"}, version},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.args.back());
    CustdatResult run = RunCustdat(CustdatRun(c.args));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
  }
}

// After "--" a name that looks like an option is a file.
TEST(CustdatCommandTest, AfterTheEndOfOptionsANameIsAFile) {
  ScopedTempDir dir;
  CustdatResult made =
      RunCustdat(CustdatRun({"make", "--", "--list"}).Input("1 A\n").In(dir.path()));
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(ReadFile(dir.path() / "--list"), CustomerRecordBytes("A", 1));
}

// A file that holds every byte in its names, shown to a terminal in each
// kind of set: no byte of a name is ever a control (tab and line end are
// the format's own), nor, outside UTF-8, a byte 128 to 159, which an 8-bit
// terminal takes as a control; each name byte is the set's own character
// where the set has one. What show --list prints reads back through make,
// in the same locale, to the same records.
TEST(CustdatCommandTest, ShowAndMakeSpeakTheLocalesSet) {
  SKIP_WHERE(kCrossSysroot, kNoConvertersInCrossSysroot);
  std::string every_byte;
  for (int b = 0; b < 256; ++b) every_byte += static_cast<char>(b);
  std::string records;
  for (std::size_t at = 0, account = 0; at < every_byte.size(); at += 10, ++account) {
    records += CustomerRecordBytes(every_byte.substr(at, 10), static_cast<std::int16_t>(account));
  }
  ScopedTempDir dir;
  auto file = dir.Write("CUST.DAT", records);
  struct Case {
    const char* locale;
    bool utf8;
    std::vector<std::string> written;  // how some bytes are written
  };
  const Case kCases[] = {
      {"C.UTF-8", true, {"\xC3\xA9"}},        // é, byte 130
      {"xx_XX.ISO-8859-1", false, {"\xE9"}},  // named only: its set is known all the same
      {"C", false, {"\\x82"}},
      // Sets that have glyphs of the code page at 128 to 159: KOI8-R its
      // box drawing (─, byte 196, at 0x80; ═, byte 205, at 0xA0 is fine),
      // CP1252 its ƒ (byte 159, at 0x83).
      {"xx_XX.KOI8-R", false, {"\\xC4", "\xA0", "\\x82"}},
      {"xx_XX.CP1252", false, {"\\x9F", "\xE9"}},
      {"xx_XX.CP1251", false, {"\xB7", "\\x82"}},  // ·, byte 250, at 0xB7
  };
  for (const Case& c : kCases) {
    for (const char* form : {"", "--list"}) {
      SCOPED_TRACE(std::string(c.locale) + " " + form);
      std::vector<std::string> args = {"show"};
      if (*form != '\0') args.emplace_back(form);
      args.push_back(file.string());
      CustdatResult shown = RunCustdat(CustdatRun(args).Locale(c.locale).OutputToTerminal());
      ASSERT_EQ(shown.status, 0) << shown.err;
      for (const std::string& part : c.written) {
        EXPECT_NE(shown.out.find(part), std::string::npos) << testing::PrintToString(part);
      }
      for (char ch : shown.out) {
        auto b = static_cast<unsigned char>(ch);
        bool control = (b < 0x20 && b != '\t' && b != '\n') || b == 0x7F;
        ASSERT_FALSE(control) << "byte " << int{b};
        bool eight_bit_control = !c.utf8 && b >= 0x80 && b < 0xA0;
        ASSERT_FALSE(eight_bit_control) << "byte " << int{b};
      }
      if (*form == '\0') continue;
      auto remade = dir.path() / "REMADE.DAT";
      CustdatResult made =
          RunCustdat(CustdatRun({"make", remade.string()}).Input(shown.out).Locale(c.locale));
      ASSERT_EQ(made.status, 0) << made.err;
      EXPECT_EQ(ReadFile(remade), records);
    }
  }
}

// Names in an 8-bit set are read as that set's characters.
TEST(CustdatCommandTest, MakeReadsNamesInTheLocalesSet) {
  SKIP_WHERE(kCrossSysroot, kNoConvertersInCrossSysroot);
  ScopedTempDir dir;
  auto out = dir.path() / "CUST.DAT";
  CustdatResult made = RunCustdat(
      CustdatRun({"make", out.string()}).Input("1 caf\xE9\n").Locale("xx_XX.ISO-8859-1"));
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(ReadFile(out), CustomerRecordBytes("caf\x82", 1));
  CustdatResult refused = RunCustdat(
      CustdatRun({"make", out.string()}).Input("1 \xC3\xA9\n").Locale("xx_XX.ISO-8859-1"));
  EXPECT_EQ(refused.status, 1);  // Ã has no code page byte
  EXPECT_NE(refused.err.find("has no code page byte"), std::string::npos) << refused.err;
}

}  // namespace
