// The programs answer --help and --version alike and report usage errors
// alike, without an X display.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/version.h"
#include "platform/instance_lock.h"
#include "temp_folder.h"

namespace tallowin {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class CommandLine : public ::testing::Test {
 protected:
  // Runs a built program with DISPLAY unset, standard input empty and
  // standard output to `out` (a file of the fixture unless given).
  Outcome Run(const std::string& program, const std::vector<std::string>& args,
              const std::string& out = "") {
    const fs::path outFile = out.empty() ? folder_ / "out" : fs::path(out);
    const fs::path errFile = folder_ / "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<std::string> argv = {std::string(BIN_DIR) + "/" + program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argp;
    for (std::string& arg : argv) argp.push_back(arg.data());
    argp.push_back(nullptr);
    std::vector<char*> envp;
    for (char** e = environ; *e != nullptr; ++e) {
      if (!std::string_view(*e).starts_with("DISPLAY=")) envp.push_back(*e);
    }
    envp.push_back(nullptr);

    Outcome outcome;
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return outcome;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return outcome;
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (out.empty()) outcome.out = ReadFile(outFile);
    outcome.err = ReadFile(errFile);
    return outcome;
  }

  testing::TempFolder temp_;
  const fs::path folder_{temp_.path()};
};

struct Program {
  const char* name;
  std::vector<std::string> options;  // each must be described by --help
};

const std::vector<Program> kPrograms = {
    {"tallowin", {"--position=X,Y"}},
    {"tallowin-play",
     {"--auto", "--hint", "--games", "--speed", "--settings", "--timeout", "--no-wrap", "--verbose",
      "--history", "--chart"}},
    {"tallowin-solve", {"--expert", "--no-wrap", "--play", "--seed", "--wilds", "--deal"}},
    {"tallowin-read", {"--live"}},
    {"learn-glyphs", {"--set", "--char", "--colour", "--tolerance"}},
};

// The usage is the help's first paragraph.
std::string UsageOf(const std::string& help) {
  return help.substr(0, help.find("\n\n") + 1);
}

// Every long option a text names; in roff, dashes are written "\-".
std::set<std::string> OptionsNamed(std::string text) {
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  std::set<std::string> options;
  const std::regex option(R"(--[a-z]+(-[a-z]+)*)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
       it != std::sregex_iterator(); ++it)
    options.insert(it->str());
  return options;
}

TEST_F(CommandLine, HelpDescribesEveryOptionOnStandardOutput) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    const Outcome help = Run(program.name, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_TRUE(help.out.starts_with(std::string("usage: ") + program.name + " ")) << help.out;
    // A description follows the usage, with one line per option.
    EXPECT_GT(help.out.size(), UsageOf(help.out).size() + 100);
    for (const std::string& option : program.options) {
      EXPECT_NE(help.out.find("\n  " + option), std::string::npos) << option;
    }
    for (const char* option : {"--help", "--version"}) {
      EXPECT_NE(help.out.find(std::string("\n  ") + option), std::string::npos) << option;
    }
    EXPECT_NE(help.out.find("Exit status:"), std::string::npos);
    // The manual page documents every option the help names.
    const std::set<std::string> documented =
        OptionsNamed(ReadFile(fs::path(MAN_DIR) / (std::string(program.name) + ".1")));
    for (const std::string& option : OptionsNamed(help.out)) {
      EXPECT_TRUE(documented.contains(option)) << option << " missing from the manual page";
    }
    // Asked for help among other options, the answer is the same.
    const Outcome later = Run(program.name, {program.options.front(), "--help"});
    EXPECT_EQ(later.status, 0);
    EXPECT_EQ(later.out, help.out);
  }
}

TEST_F(CommandLine, VersionNamesTheProgramAndTheProjectVersion) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    const Outcome version = Run(program.name, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string(program.name) + " " + std::string(kTallowinVersion) + "\n");
    EXPECT_EQ(version.err, "");
  }
}

TEST_F(CommandLine, AnswersThatCannotBeWrittenEndWithStatusOne) {
  for (const Program& program : kPrograms) {
    for (const char* option : {"--help", "--version"}) {
      EXPECT_EQ(Run(program.name, {option}, "/dev/full").status, 1)
          << program.name << " " << option;
    }
  }
}

// A usage error names what was wrong, "<program>: <problem>", and then
// prints the usage, all to standard error, with status 2.
TEST_F(CommandLine, UsageErrorsSayWhatWasWrongThenPrintTheUsage) {
  struct Case {
    const char* program;
    std::vector<std::string> args;
    const char* problem;
  };
  const std::vector<Case> cases = {
      {"tallowin", {"--no-such-option"}, R"(unknown option "--no-such-option")"},
      {"tallowin",
       {"--position=1"},
       R"(--position takes X,Y, two whole numbers joined to it by "=" (--position=100,50), not "--position=1")"},
      {"tallowin",
       {"--position=1,y"},
       R"(--position takes X,Y, two whole numbers joined to it by "=" (--position=100,50), not "--position=1,y")"},
      {"tallowin",
       {"--position=1,2,3"},
       R"(--position takes X,Y, two whole numbers joined to it by "=" (--position=100,50), not "--position=1,2,3")"},
      {"tallowin",
       {"--position", "1,2"},
       R"(--position takes X,Y, two whole numbers joined to it by "=" (--position=100,50), not "--position")"},
      {"tallowin", {"stray"}, R"(unexpected argument "stray")"},
      {"tallowin-play", {"--no-such-option"}, R"(unknown option "--no-such-option")"},
      {"tallowin-play", {"--games"}, "--games needs a whole number from 1 to 1000000"},
      {"tallowin-play",
       {"--games", "0"},
       R"(--games takes a whole number from 1 to 1000000, not "0")"},
      {"tallowin-play",
       {"--speed", "11"},
       R"(--speed takes a whole number from 2 to 10, not "11")"},
      {"tallowin-play",
       {"--timeout", "soon"},
       R"(--timeout takes a whole number from 1 to 1000000, not "soon")"},
      {"tallowin-play",
       {"--game", "solitaire"},
       R"(--game takes aisleriot, pysolfc, table or unknown, not "solitaire")"},
      {"tallowin-play", {"--settings"}, "--settings needs a file name"},
      {"tallowin-play", {"--hint", "stray"}, R"(unexpected argument "stray")"},
      {"tallowin-play", {"--auto", "--hint"}, "--auto and --hint cannot go together"},
      {"tallowin-play", {"--chart", "x.png"}, "--chart goes only with --history"},
      {"tallowin-play",
       {"--game", "aisleriot", "--no-wrap"},
       "--no-wrap goes only with the unknown game"},
      {"tallowin-solve", {"--no-such-option"}, R"(unknown option "--no-such-option")"},
      {"tallowin-solve", {"--deal"}, "--deal needs a seed from 0 to 4294967295"},
      {"tallowin-solve",
       {"--deal", "4294967296"},
       R"(--deal takes a seed from 0 to 4294967295, not "4294967296")"},
      {"tallowin-solve", {"--deal", "1", "2"}, R"(unexpected argument "2")"},
      {"tallowin-solve", {"--play", "-1"}, R"(--play takes a number of deals from 0, not "-1")"},
      {"tallowin-solve",
       {"--play", "3", "--wilds", "53"},
       R"(--wilds takes a number of wild cards from 0 to 52, not "53")"},
      {"tallowin-solve", {"--play", "3", "--seed"}, "--seed needs a seed from 0 to 4294967295"},
      {"tallowin-solve",
       {"--play", "3", "--deal", "1"},
       "--deal cannot go here (see the usage below)"},
      {"tallowin-solve", {"--expert", "a.json", "b.json"}, R"(unexpected argument "b.json")"},
      {"tallowin-solve",
       {"--deal", "1", "--no-wrap"},
       "--no-wrap cannot go here (see the usage below)"},
      {"tallowin-solve", {"a.json", "--no-wrap"}, "--no-wrap cannot go here (see the usage below)"},
      {"tallowin-solve", {"-"}, R"(unexpected argument "-")"},
      {"tallowin-read", {}, "no picture named"},
      {"tallowin-read", {"--no-such-option"}, R"(unknown option "--no-such-option")"},
      {"tallowin-read",
       {"--live", "0"},
       R"(--live takes a number of seconds from 1 to 9999, not "0")"},
      {"tallowin-read", {"--live", "5", "6"}, R"(unexpected argument "6")"},
      {"tallowin-read", {"shot.png", "--live"}, "--live goes alone, without pictures"},
      {"tallowin-read", {"shot.png", "--no-such-option"}, R"(unknown option "--no-such-option")"},
      {"learn-glyphs", {}, "no screenshot named"},
      {"learn-glyphs", {"--no-such-option"}, R"(unknown option "--no-such-option")"},
      {"learn-glyphs", {"--set"}, "--set needs a glyph set's number"},
      {"learn-glyphs",
       {"--tolerance", "-1", "shot.png", "0", "0", "9", "9"},
       R"(--tolerance takes a whole number from 0, not "-1")"},
      {"learn-glyphs",
       {"--colour", "1,2", "shot.png", "0", "0", "9", "9"},
       R"(--colour takes R,G,B, three numbers from 0 to 255, not "1,2")"},
      {"learn-glyphs", {"shot.png", "0", "0", "9"}, "a rectangle needs four numbers x1 y1 x2 y2"},
      {"learn-glyphs", {"shot.png"}, "no rectangle given for shot.png"},
      {"tallowin-cut-templates",
       {"captures"},
       "takes three folders, CAPTURES RESOURCES FIXTURES; 1 given"},
      {"tallowin-cut-templates", {"--bogus", "a", "b"}, R"(unknown option "--bogus")"},
  };
  for (const Case& c : cases) {
    std::string line = c.program;
    for (const std::string& arg : c.args) line += " " + arg;
    SCOPED_TRACE(line);
    const std::string usage = UsageOf(Run(c.program, {"--help"}).out);
    ASSERT_TRUE(usage.starts_with("usage: ")) << usage;
    const Outcome outcome = Run(c.program, c.args);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, std::string(c.program) + ": " + c.problem + "\n" + usage);
  }
}

// While another copy auto-plays (it holds the auto-play lock in the user's
// runtime folder), the headless player refuses to auto-play too, before it
// needs a display; once the lock is free it gets as far as the display.
TEST_F(CommandLine, ThePlayerWillNotAutoPlayBesideAnotherCopy) {
  const std::string runtime = (folder_ / "run").string();
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  const std::string savedValue = saved ? saved : "";
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  {
    FileLock other(runtime + "/tallowin/" + kAutoPlayLockName);
    ASSERT_TRUE(other.Held());
    const Outcome refused = Run("tallowin-play", {"--auto"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("another copy of Tallowin is auto-playing"), std::string::npos)
        << refused.err;
    // Hints only never click: no lock needed.
    EXPECT_EQ(Run("tallowin-play", {"--hint"}).err.find("auto-playing"), std::string::npos);
  }
  const Outcome free = Run("tallowin-play", {"--auto"});
  EXPECT_EQ(free.status, 1);
  EXPECT_NE(free.err.find("cannot open the X display"), std::string::npos) << free.err;
  saved ? ::setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1) : ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace tallowin
