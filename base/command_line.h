#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "base/version.h"

namespace tallowin {

// The exit status of a usage error (an unknown option, a missing or bad
// value), the same in every program.
inline constexpr int kUsageStatus = 2;

// Prints "<program>: <problem>" (what was wrong with the command line) and
// then `usage` to standard error, and gives the usage error's status.
inline int UsageError(std::string_view program, std::string_view problem, std::string_view usage) {
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(program.size()), program.data(),
               static_cast<int>(problem.size()), problem.data());
  std::fwrite(usage.data(), 1, usage.size(), stderr);
  return kUsageStatus;
}

// The problem with an argument no program expects where it stands: an
// unknown option ("-x", "--x") or a stray word.
inline std::string UnexpectedArgument(std::string_view arg) {
  return (arg.starts_with("-") && arg.size() > 1 ? "unknown option \"" : "unexpected argument \"") +
         std::string(arg) + "\"";
}

// The two options every program answers alike, before any other work: with
// --help among the arguments the usage and `details` (what each option
// does), with --version "<program> <version>", both to standard output and
// with status 0 (1 when standard output cannot be written). Nothing when
// neither is asked for; the first one given wins.
inline std::optional<int> AnswerHelpOrVersion(int argc, char** argv, std::string_view program,
                                              std::string_view usage, std::string_view details) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      std::fwrite(usage.data(), 1, usage.size(), stdout);
      std::fwrite(details.data(), 1, details.size(), stdout);
    } else if (arg == "--version") {
      std::printf("%.*s %.*s\n", static_cast<int>(program.size()), program.data(),
                  static_cast<int>(kTallowinVersion.size()), kTallowinVersion.data());
    } else {
      continue;
    }
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  }
  return std::nullopt;
}

}  // namespace tallowin
