// Runs each program in a pseudo-terminal of 80x25 that drains the output as
// fast as it can and answers the question with n, next to the tool a user
// would reach for instead (sort | uniq -c) and the floor (cat of the same
// screen bytes), on inputs made here from a fixed seed, in rounds that run
// all of them in turn. Prints the median wall time of the rounds and their
// spread, the median of the rounds' ratios to each peer, the programs'
// peak memory, and whether each goal is met.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr char kQuestion[] = "Run this program again? (y/n) ";

struct Run {
  double seconds;
  long peak_kib;
  std::string output;  // what reached the terminal, up to the question
};

long PeakResidentKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmHWM:") {
      status >> value;
      return value;
    }
  }
  return 0;
}

// Starts argv in dir inside a fresh pseudo-terminal, reads everything, and
// types "n" and Enter once the question shows.
Run RunInPty(const std::vector<std::string>& argv, const fs::path& dir) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  auto start = std::chrono::steady_clock::now();
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) {
    std::perror("forkpty");
    std::exit(1);
  }
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  Run run{};
  std::string tail;
  bool answered = false;
  std::vector<char> buffer(1 << 20);
  for (;;) {
    ssize_t n = read(master, buffer.data(), buffer.size());
    if (n <= 0) break;  // EIO once the program is gone
    if (!answered) {
      run.output.append(buffer.data(), static_cast<std::size_t>(n));
      std::size_t at =
          run.output.find(kQuestion, run.output.size() > static_cast<std::size_t>(n) + 40
                                         ? run.output.size() - static_cast<std::size_t>(n) - 40
                                         : 0);
      if (at != std::string::npos) {
        run.output.resize(at + sizeof kQuestion - 1);
        answered = true;
        // The program has done all its work by its question: its high-water
        // mark of resident memory now is its peak. (wait4's figure would
        // count the pages this process shared with the child before exec.)
        run.peak_kib = PeakResidentKib(pid);
        if (write(master, "n\r", 2) != 2) break;
      }
    }
  }
  int status;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  close(master);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s ended with status %d\n", argv[0].c_str(), status);
    std::exit(1);
  }
  return run;
}

struct Spread {
  double median, low, high;
};

Spread SpreadOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values[values.size() / 2], values.front(), values.back()};
}

// The program, sort | uniq -c where there is one, and the cat floor, run
// in turn in each round, so that a slower or faster moment of the machine
// falls on all three alike; each ratio is the median of the rounds' ratios.
struct Paired {
  Spread program, peer, floor, to_peer, to_floor;
  long peak_kib = 0;
  std::string output;
};

Paired RunPaired(int rounds, const std::vector<std::string>& argv,
                 const std::vector<std::string>* peer, const fs::path& dir) {
  Paired p;
  Run first = RunInPty(argv, dir);  // also warms the file cache
  p.output = first.output;
  p.peak_kib = first.peak_kib;
  std::ofstream(dir / "screen.bin", std::ios::binary) << p.output;
  const std::vector<std::string> floor = {"sh", "-c", "stty -opost; cat screen.bin"};
  std::vector<double> program_s, peer_s, floor_s, to_peer, to_floor;
  for (int i = 0; i < rounds; ++i) {
    Run run = RunInPty(argv, dir);
    p.peak_kib = std::max(p.peak_kib, run.peak_kib);
    program_s.push_back(run.seconds);
    if (peer != nullptr) {
      peer_s.push_back(RunInPty(*peer, dir).seconds);
      to_peer.push_back(run.seconds / peer_s.back());
    }
    floor_s.push_back(RunInPty(floor, dir).seconds);
    to_floor.push_back(run.seconds / floor_s.back());
  }
  p.program = SpreadOf(program_s);
  p.floor = SpreadOf(floor_s);
  p.to_floor = SpreadOf(to_floor);
  if (peer != nullptr) {
    p.peer = SpreadOf(peer_s);
    p.to_peer = SpreadOf(to_peer);
  }
  return p;
}

std::string RandomWord(std::mt19937_64& random) {
  std::string word(3 + random() % 8, ' ');
  for (char& c : word) c = static_cast<char>('a' + random() % 26);
  return word;
}

std::vector<std::string> DistinctWords(std::size_t count, std::mt19937_64& random) {
  std::set<std::string> seen;
  std::vector<std::string> words;
  while (words.size() < count) {
    std::string w = RandomWord(random);
    if (seen.insert(w).second) words.push_back(w);
  }
  return words;
}

void WriteLines(const fs::path& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& l : lines) bytes += l + "\r\n";
  std::ofstream(path, std::ios::binary) << bytes;
}

fs::path Case(const fs::path& root, const std::string& name) {
  fs::path dir = root / name;
  fs::create_directories(dir);
  return dir;
}

const char* Verdict(bool ok) { return ok ? "met" : "NOT met"; }

// RUNS as a whole decimal number of at least 1: every median and spread
// needs one round or more.
bool ParseRuns(std::string_view text, int& runs) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1) return false;
  runs = value;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr char kUsage[] = "usage: ptybench BIN_DIR WORK_DIR [RUNS]";
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "%s\n", kUsage);
    return 2;
  }
  fs::path bin = fs::absolute(argv[1]);
  fs::path root = fs::absolute(argv[2]);
  int runs = 5;
  if (argc > 3 && !ParseRuns(argv[3], runs)) {
    std::fprintf(stderr, "ptybench: RUNS must be a positive integer, not '%s' (%s)\n", argv[3],
                 kUsage);
    return 2;
  }
  fs::create_directories(root);
  std::string wordfreq = (bin / "wordfreq").string();
  std::string custindex = (bin / "custindex").string();

  std::mt19937_64 random(20261222);
  // 1,000,000 lines of 100,000 distinct words, random order; the same sorted.
  std::vector<std::string> distinct = DistinctWords(100000, random);
  std::vector<std::string> lines = distinct;
  while (lines.size() < 1000000) lines.push_back(distinct[random() % distinct.size()]);
  std::shuffle(lines.begin(), lines.end(), random);
  WriteLines(Case(root, "random") / "WORDS.DAT", lines);
  std::sort(lines.begin(), lines.end());
  WriteLines(Case(root, "sorted") / "WORDS.DAT", lines);
  // Distinct words sorted, for the growth on a chain.
  std::vector<std::string> growth = DistinctWords(200000, random);
  std::sort(growth.begin(), growth.end());
  std::vector<std::string> half;
  for (std::size_t i = 0; i < growth.size(); i += 2) half.push_back(growth[i]);
  WriteLines(Case(root, "sorted100k") / "WORDS.DAT", half);
  WriteLines(Case(root, "sorted200k") / "WORDS.DAT", growth);
  // A million distinct words, for memory.
  std::vector<std::string> million = DistinctWords(1000000, random);
  WriteLines(Case(root, "distinct1m") / "WORDS.DAT", million);
  // Every account number once, random and ascending.
  std::vector<int> accounts(65536);
  for (int i = 0; i < 65536; ++i) accounts[static_cast<std::size_t>(i)] = i - 32768;
  auto write_customers = [&](const fs::path& path) {
    std::string bytes;
    for (int a : accounts) {
      char record[13] = {5,
                         'N',
                         'A',
                         'M',
                         'E',
                         'S',
                         0,
                         0,
                         0,
                         0,
                         0,
                         static_cast<char>(a & 0xFF),
                         static_cast<char>((a >> 8) & 0xFF)};
      bytes.append(record, 13);
    }
    std::ofstream(path, std::ios::binary) << bytes;
  };
  std::shuffle(accounts.begin(), accounts.end(), random);
  write_customers(Case(root, "cust_random") / "CUST.DAT");
  std::sort(accounts.begin(), accounts.end());
  write_customers(Case(root, "cust_sorted") / "CUST.DAT");

  const std::vector<std::string> kSortUniq = {"sh", "-c", "LC_ALL=C sort WORDS.DAT | uniq -c"};

  std::printf(
      "| input | program | median s | spread s | sort \\| uniq -c s | ratio | cat floor s | ratio "
      "(spread) | peak MiB |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|\n");
  auto row = [](const std::string& input, const char* program, const Paired& m, bool has_peer) {
    char peer_cells[64] = "- | -";
    if (has_peer)
      std::snprintf(peer_cells, sizeof peer_cells, "%.3f | %.2f", m.peer.median, m.to_peer.median);
    std::printf("| %s | %s | %.3f | %.3f-%.3f | %s | %.3f | %.2f (%.2f-%.2f) | %.1f |\n",
                input.c_str(), program, m.program.median, m.program.low, m.program.high, peer_cells,
                m.floor.median, m.to_floor.median, m.to_floor.low, m.to_floor.high,
                static_cast<double>(m.peak_kib) / 1024.0);
  };
  std::vector<std::string> verdicts;
  auto goal = [&verdicts](const std::string& what, double value, const char* of, double most) {
    char line[240];
    std::snprintf(line, sizeof line, "%s: %.2f%s (goal at most %.2f): %s", what.c_str(), value, of,
                  most, Verdict(value <= most));
    verdicts.push_back(line);
  };

  for (const char* name : {"random", "sorted"}) {
    Paired m = RunPaired(runs, {wordfreq}, &kSortUniq, root / name);
    row(std::string("1M lines / 100k words, ") + name, "wordfreq", m, true);
    bool random_order = std::string(name) == "random";
    goal(std::string("wordfreq, ") + name, m.to_peer.median, " of sort | uniq -c",
         random_order ? 0.5 : 0.25);
    goal(std::string("wordfreq, ") + name, m.to_floor.median, " of the cat floor",
         random_order ? 1.3 : 1.5);
  }
  Paired g100 = RunPaired(runs, {wordfreq}, nullptr, root / "sorted100k");
  Paired g200 = RunPaired(runs, {wordfreq}, nullptr, root / "sorted200k");
  row("100k distinct, sorted", "wordfreq", g100, false);
  row("200k distinct, sorted", "wordfreq", g200, false);
  goal("sorted growth 200k / 100k", g200.program.median / g100.program.median, "", 2.2);
  Paired m1 = RunPaired(runs, {wordfreq}, &kSortUniq, root / "distinct1m");
  row("1M distinct, random", "wordfreq", m1, true);
  goal("wordfreq, 1M distinct", m1.to_floor.median, " of the cat floor", 1.15);
  {
    double limit_mib = (28.0 * 1000000 + 8.0 * 1024 * 1024) / (1024 * 1024);
    goal("wordfreq peak memory, 1M distinct words", static_cast<double>(m1.peak_kib) / 1024.0,
         " MiB", limit_mib);
  }
  for (const char* name : {"cust_random", "cust_sorted"}) {
    Paired m = RunPaired(runs, {custindex}, nullptr, root / name);
    bool random_order = std::string(name) == "cust_random";
    std::string order = random_order ? "random" : "ascending";
    row("65,536 accounts, " + order, "custindex", m, false);
    goal("custindex, " + order, m.to_floor.median, " of the cat floor", 1.3);
  }
  std::printf("\n");
  for (const std::string& v : verdicts) std::printf("- %s\n", v.c_str());
  return 0;
}
