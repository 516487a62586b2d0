// tallowin-solve: the move search from the command line.
//
//   tallowin-solve [--expert] [--no-wrap] [FILE]   positions as JSON lines -> one answer per line
//   tallowin-solve --play N [--seed S] [--wilds W] [--expert] [--no-wrap]   plays N practice deals
//   tallowin-solve --deal S               prints the deal of seed S
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "base/command_line.h"
#include "engine/deal.h"
#include "tools/solve/play.h"
#include "tools/solve/positions.h"

namespace {

constexpr std::string_view kUsage =
    "usage: tallowin-solve [--expert] [--no-wrap] [FILE]\n"
    "       tallowin-solve --play N [--seed S] [--wilds W] [--expert] [--no-wrap]\n"
    "       tallowin-solve --deal S\n";

constexpr std::string_view kDetails =
    "\n"
    "The move search from the command line. Reads positions as JSON lines from FILE\n"
    "(standard input without it) and answers each with one JSON line, in order.\n"
    "\n"
    "  --expert      answer with expert play, which also weighs the unseen cards\n"
    "  --no-wrap     a king and an ace are not one apart (for --play, the table's\n"
    "                deals are played so too)\n"
    "  --play N      play N deals of the practice table and print the win rate\n"
    "  --seed S      the first deal's seed for --play (default 1)\n"
    "  --wilds W     wild cards per deal for --play, 0 to 52 (default 1)\n"
    "  --deal S      print the deal of seed S (0 to 4294967295) as one JSON line\n"
    "  --help        print this help and exit\n"
    "  --version     print the version and exit\n"
    "\n"
    "Exit status: 0 every line answered, 1 a bad line, FILE a folder or output that\n"
    "cannot be written, 2 a usage error or FILE that cannot be opened.\n";

int Usage(const std::string& problem) {
  return tallowin::UsageError("tallowin-solve", problem, kUsage);
}

// The problem with `text` as the value of `option`: `what` it takes.
std::string BadValue(std::string_view option, std::string_view what, std::string_view text) {
  return std::string(option) + " takes " + std::string(what) + ", not \"" + std::string(text) +
         "\"";
}

// The problem with an argument where it stands: one of the options that
// only go elsewhere (see the usage), or one no form takes.
std::string Misplaced(std::string_view arg) {
  for (const std::string_view option :
       {"--expert", "--no-wrap", "--play", "--seed", "--wilds", "--deal"}) {
    if (arg == option) return std::string(arg) + " cannot go here (see the usage below)";
  }
  return tallowin::UnexpectedArgument(arg);
}

constexpr std::string_view kSeedRange = "a seed from 0 to 4294967295";

// Standard output reached its reader: a failed write (a full disk, a closed
// pipe) must not end as success.
int Finish(int status) {
  std::cout.flush();
  if (std::fflush(stdout) != 0 || std::ferror(stdout) || !std::cout) {
    std::fputs("tallowin-solve: cannot write the answers to standard output\n", stderr);
    return 1;
  }
  return status;
}

template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tallowin;
  if (const auto status = AnswerHelpOrVersion(argc, argv, "tallowin-solve", kUsage, kDetails))
    return *status;
  const std::string_view first = argc > 1 ? argv[1] : "";

  if (first == "--deal") {
    if (argc < 3) return Usage("--deal needs " + std::string(kSeedRange));
    if (argc > 3) return Usage(Misplaced(argv[3]));
    const auto seed = ParseNumber<std::uint32_t>(argv[2]);
    if (!seed) return Usage(BadValue("--deal", kSeedRange, argv[2]));
    std::printf("%s\n", DealJson(MakeDeal(*seed)).c_str());
    return Finish(0);
  }

  if (first == "--play") {
    constexpr std::string_view kDeals = "a number of deals from 0";
    PlayOptions options;
    if (argc < 3) return Usage("--play needs " + std::string(kDeals));
    const auto deals = ParseNumber<int>(argv[2]);
    if (!deals || *deals < 0) return Usage(BadValue("--play", kDeals, argv[2]));
    options.deals = *deals;
    for (int i = 3; i < argc; i += 2) {
      const std::string_view flag = argv[i];
      // Flags without a value.
      if (flag == "--expert" || flag == "--no-wrap") {
        if (flag == "--expert") options.expert = true;
        if (flag == "--no-wrap") options.wrap = false;
        --i;
        continue;
      }
      if (flag != "--seed" && flag != "--wilds") return Usage(Misplaced(flag));
      constexpr std::string_view kWilds = "a number of wild cards from 0 to 52";
      const std::string_view what = flag == "--seed" ? kSeedRange : kWilds;
      if (i + 1 >= argc) return Usage(std::string(flag) + " needs " + std::string(what));
      if (flag == "--seed") {
        const auto seed = ParseNumber<std::uint32_t>(argv[i + 1]);
        if (!seed) return Usage(BadValue(flag, what, argv[i + 1]));
        options.seed = *seed;
      } else {
        const auto wilds = ParseNumber<int>(argv[i + 1]);
        if (!wilds || *wilds < 0 || *wilds > 52) return Usage(BadValue(flag, what, argv[i + 1]));
        options.wilds = *wilds;
      }
    }
    PlayDeals(options, std::cout);
    return Finish(0);
  }

  // The flags of the positions form, in any order, then FILE.
  bool expert = false;
  bool wrap = true;
  int fileArg = 1;
  for (; fileArg < argc; ++fileArg) {
    const std::string_view flag = argv[fileArg];
    if (flag == "--expert") {
      expert = true;
    } else if (flag == "--no-wrap") {
      wrap = false;
    } else {
      break;
    }
  }
  if (argc > fileArg) {
    const std::string_view name = argv[fileArg];
    // "-" alone is no option, but neither is it a file name here.
    if (name.starts_with("-")) return Usage(Misplaced(name));
    if (argc > fileArg + 1) return Usage(Misplaced(argv[fileArg + 1]));
    std::error_code error;
    if (std::filesystem::is_directory(argv[fileArg], error)) {
      std::fprintf(stderr, "tallowin-solve: %s is a directory, not a file of positions\n",
                   argv[fileArg]);
      return 1;
    }
    std::ifstream file(argv[fileArg]);
    if (!file) {
      std::fprintf(stderr, "tallowin-solve: cannot open %s\n", argv[fileArg]);
      return 2;
    }
    const bool ok = SolvePositions(file, std::cout, expert, wrap);
    if (file.bad()) {
      std::fprintf(stderr, "tallowin-solve: cannot read %s\n", argv[fileArg]);
      return 1;
    }
    return Finish(ok ? 0 : 1);
  }
  return Finish(SolvePositions(std::cin, std::cout, expert, wrap) ? 0 : 1);
}
