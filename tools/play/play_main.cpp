// tallowin-play: the assistant without its window. Finds the game on the X
// display, watches it, shows hints or plays it, and says what it does on the
// terminal, one line per change.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/command_line.h"
#include "controller/controller.h"
#include "controller/timer_loop.h"
#include "engine/engine.h"
#include "games/chooser.h"
#include "games/hint_text.h"
#include "games/unknown/unknown_game.h"
#include "history/game_history.h"
#include "platform/desktop/desktop_platform.h"
#include "platform/instance_lock.h"
#include "platform/recording_desktop.h"
#include "platform/user_folders.h"
#include "settings/settings_file.h"
#include "tools/play/history_command.h"

namespace tallowin {
namespace {

// The type a signal handler may portably write. The handler only sets the flag, since printing or
// freeing memory there is not async-signal-safe; the stop test in Run reads it, so an interrupted
// run still reaches its summary.
volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) {
  stopRequested = 1;
}

// The arguments of one run as ParseOptions leaves them. An empty optional means the option was not
// given: without `speed`, for example, the speed from the settings stands.
struct Options {
  bool autoPlay = false;
  bool hintOnly = false;
  bool verbose = false;
  int games = 0;  // 0: no limit
  std::optional<int> speed;
  std::optional<std::string> settingsFile;
  int timeoutSeconds = 0;  // 0: none
  bool history = false;    // print the record of games and exit
  std::optional<std::string> chartFile;
  std::optional<std::string> game;  // a name of KnownGameNames; none: the one found
  bool noWrap = false;              // the unknown game has no K-A wrap
};

// The game names and the speed range are written out by hand here, while ParseOptions takes the
// names from KnownGameNames and has the range in its own code. A change to either has to be made
// here too.
constexpr const char* kUsage =
    "usage: tallowin-play [--auto | --hint] [--games N] [--speed 2..10] [--settings FILE]\n"
    "                     [--timeout SECONDS] [--game table|aisleriot|pysolfc|unknown]\n"
    "                     [--no-wrap] [--verbose]\n"
    "       tallowin-play --history [--chart FILE.png|FILE.svg]\n";

constexpr const char* kDetails =
    "\n"
    "Finds the TriPeaks game on the desktop, watches it and shows hints or plays it,\n"
    "printing one line per change of its status, per hint and per finished game.\n"
    "\n"
    "  --auto             press AutoPlay once the game is found and play game after game;\n"
    "                     refused while another copy of Tallowin auto-plays\n"
    "  --hint             only show the hints, never click; a hint names the card (or\n"
    "                     the draw, the wild card, the game's button) and the point\n"
    "  --games N          stop once N games were counted (status 0)\n"
    "  --speed 2..10      the play speed for this run (a click every speed x 301 ms)\n"
    "  --settings FILE    read FILE instead of the usual settings file\n"
    "  --timeout SECONDS  give up with status 1 when no game was counted for that long\n"
    "  --game GAME        play GAME: table (the practice table, or the browser game it\n"
    "                     stands for), aisleriot (Aisleriot's Triple Peaks), pysolfc\n"
    "                     (PySolFC's Three Peaks) or unknown (a TriPeaks Tallowin has\n"
    "                     no pictures of, in the frontmost window that shows three\n"
    "                     peaks of cards, its cards read from their corners); by\n"
    "                     default Aisleriot or PySolFC while its window shows, else\n"
    "                     the table, switching when one of them comes up or goes\n"
    "  --no-wrap          the unknown game does not play a king on an ace or an ace\n"
    "                     on a king (by default it does, as the other games do)\n"
    "  --verbose          also print every reading and every press\n"
    "  --history          print today's and all-time games won and lost and the win rate\n"
    "                     of the last games from the record of games, and exit\n"
    "  --chart FILE       with --history: also write the win-rate chart, PNG or SVG by\n"
    "                     FILE's extension, and say what it wrote\n"
    "  --help             print this help and exit\n"
    "  --version          print the version and exit\n"
    "\n"
    "Exit status: 0 done, 1 no X display, another copy auto-playing, a timeout or a\n"
    "click outside the game window, 2 a usage error (what was wrong, then the usage).\n"
    "\n"
    "In a Wayland session it takes the native Wayland backend when the compositor\n"
    "offers it (sway and other wlroots desktops), KWin's own backend under KDE Plasma,\n"
    "in GNOME the desktop portal, else XWayland's X display. TALLOWIN_PLATFORM=wayland\n"
    "forces the native backend, TALLOWIN_PLATFORM=kwin KWin's, TALLOWIN_PLATFORM=portal\n"
    "the desktop portal, TALLOWIN_PLATFORM=x11 the X display (for a browser on XWayland\n"
    "it keeps hold-to-stop).\n";

// The tests ahead of std::stoi rule out what would make it throw: text without digits and numbers
// too large for an int. `value` is written before the range is checked, so use it only after true:
// "11" for 2 to 10 leaves 11 in it and returns false.
bool ParseCount(const std::string& text, int low, int high, int& value) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  value = std::stoi(text);
  return value >= low && value <= high;
}

// "a, b or c": the names --game takes.
std::string GameNames() {
  const std::vector<std::string_view> names = KnownGameNames();
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The test for the first name comes before the one for the last, so a list of a single name
    // gets no " or " in front.
    text += i == 0 ? "" : i + 1 == names.size() ? " or " : ", ";
    text += names[i];
  }
  return text;
}

// Reads the arguments into `options`: nothing when they are right, else what
// is wrong with them.
std::string ParseOptions(const std::vector<std::string>& args, Options& options) {
  // An option that takes a value moves `i` on to that value, and the loop's own step then passes
  // it. With "--speed 5 --auto", `i` is 0 at --speed, 1 once 5 is accepted, and 2 at --auto.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The option's value, the next argument; nothing at the end.
    const std::string* text = i + 1 < args.size() ? &args[i + 1] : nullptr;
    const auto missing = [&](const std::string& what) { return arg + " needs " + what; };
    // Dereferences `text`, so it may be called only where a next argument is known to exist; each
    // use comes after the test for null.
    const auto wrong = [&](const std::string& what) {
      return arg + " takes " + what + ", not \"" + *text + "\"";
    };
    // A whole number from `low` to `high` into `value`.
    const auto count = [&](int low, int high, int& value) -> std::string {
      const std::string range =
          "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
      if (!text) return missing(range);
      if (!ParseCount(*text, low, high, value)) return wrong(range);
      ++i;
      return {};
    };
    std::string problem;
    int value = 0;
    if (arg == "--auto") {
      options.autoPlay = true;
    } else if (arg == "--hint") {
      options.hintOnly = true;
    } else if (arg == "--no-wrap") {
      options.noWrap = true;
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--history") {
      options.history = true;
    } else if (arg == "--games") {
      // The option is set only when `problem` stays empty, so a refused number never reaches
      // `options`. The speed and the timeout work the same way.
      if ((problem = count(1, 1'000'000, value)).empty()) options.games = value;
    } else if (arg == "--speed") {
      if ((problem = count(2, 10, value)).empty()) options.speed = value;
    } else if (arg == "--timeout") {
      if ((problem = count(1, 1'000'000, value)).empty()) options.timeoutSeconds = value;
    } else if (arg == "--game") {
      if (!text) {
        problem = missing(GameNames());
      } else if (!IsKnownGame(*text)) {
        problem = wrong(GameNames());
      } else {
        options.game = args[++i];
      }
    } else if (arg == "--settings" || arg == "--chart") {
      // The next argument is the file name whatever it looks like. "--chart --history" names a
      // file called --history, so `history` stays false and the check after the loop refuses
      // --chart.
      if (!text) {
        problem = missing("a file name");
      } else {
        (arg == "--settings" ? options.settingsFile : options.chartFile) = args[++i];
      }
    } else {
      problem = UnexpectedArgument(arg);
    }
    // The first problem ends the parsing. `options` then holds whatever was read before it, so the
    // caller must not use it.
    if (!problem.empty()) return problem;
  }
  // Rules between options wait until all arguments are read, so their order does not matter:
  // "--chart a.png --history" passes although --history comes second.
  if (options.autoPlay && options.hintOnly) return "--auto and --hint cannot go together";
  if (options.chartFile && !options.history) return "--chart goes only with --history";
  // The other games' rules are known: only the unknown game's can be told.
  if (options.noWrap && options.game && *options.game != "unknown")
    return "--no-wrap goes only with the unknown game";
  return {};
}

// The face-up cards and the waste top as the reader holds them: "KH JS ... / QC".
std::string BoardText(const CardBoard& board) {
  // Indexed by rank: 1 gives A, 10 gives T and 13 gives K, with index 0 as a filler. The range
  // test below must stay ahead of the lookup. The braces there build a two-character string such
  // as "KH"; parentheses would read the first character as a repeat count.
  static constexpr char kRanks[] = "?A23456789TJQK";
  std::string text, waste;
  for (const Card& card : board) {
    if (!card.visible) continue;
    const std::string name = card.rank == kWildRank ? std::string("WW")
                             : card.rank >= 1 && card.rank <= 13
                                 ? std::string{kRanks[card.rank], card.suit}
                                 : std::string("??");
    // The waste top is kept apart so that it comes after the slash wherever it stands in the
    // board. Without one the text ends in "/ ".
    if (card.pivot) {
      waste = name;
    } else {
      text += name + " ";
    }
  }
  return text + "/ " + waste;
}

// " at (x, y)", where the hint clicks; nothing for no point.
std::string PointText(Point point) {
  if (point == kNoPoint) return {};
  return " at (" + std::to_string(point.x) + ", " + std::to_string(point.y) + ")";
}

// Prints what the controller does, one line per change, with the time since
// the start.
class TerminalHost : public ControllerHost {
 public:
  TerminalHost(HostServices& host, TimerLoop& loop, std::uint32_t start, bool verbose)
      : host_(host), loop_(loop), start_(start), verbose_(verbose) {}

  // The controller's timers live in the loop that Run drives, which hands each id back to the
  // controller's OnTimer through `fire`.
  void SetTimer(int id, std::uint32_t periodMs) override { loop_.Set(id, periodMs); }
  void KillTimer(int id) override { loop_.Kill(id); }
  // Only the activity slot is printed, and only when its text changes; text for other slots is
  // dropped.
  void SetStatusText(int slot, const std::string& text) override {
    if (slot == StatusActivity && text != activity_) {
      activity_ = text;
      Say(text);
    }
  }
  void ShowReading(const Reading& reading) override {
    if (verbose_) Say("read " + StateText(reading.elements) + " " + BoardText(reading.board));
  }
  // The action is remembered before the test for none, so a hint that goes away and comes back is
  // printed again: A, A prints once, but A, none, A prints twice.
  void SetHint(const GameAction& action, Point point, const Reading& reading) override {
    if (action == hint_) return;
    hint_ = action;
    if (action.IsNone()) return;
    // A button brings its own rectangle, so its centre is shown and the point passed in is
    // ignored.
    const Point at = action.IsButton() ? CentreOf(action.button->rect) : point;
    Say("hint: " + ActionText(action, reading) + PointText(at));
  }
  void ShowAutoPlayState(bool playing) override { Say(playing ? "auto-play on" : "auto-play off"); }
  bool IsCursorOverAutoPlayButton() override { return false; }
  // The record is appended first, for abandoned deals as well, and a failed write is reported
  // without stopping the run. Only a finished game moves `games_` and `lastGameTick_`, so an
  // abandoned deal neither counts towards --games nor restarts the --timeout clock.
  void OnGameCounted(int gamesPlayed, const GameRecord& record) override {
    const FileWriteResult recorded = AppendGameRecord(DefaultHistoryPath(), record);
    if (!recorded) Say("the game could not be recorded: " + recorded.message);
    const std::string details = std::to_string(record.cardsLeft) + " cards left, " +
                                std::to_string(record.clicks) + " clicks";
    // An abandoned deal is no finished game: the games played stay as they were.
    if (record.abandoned) {
      Say("deal abandoned: " + details);
      return;
    }
    games_ = gamesPlayed;
    lastGameTick_ = host_.TickCount();
    Say("game " + std::to_string(gamesPlayed) + " finished: " + (record.won ? "won" : "lost") +
        ", " + details);
  }

  int Games() const { return games_; }
  std::uint32_t LastGameTick() const { return lastGameTick_; }
  void Say(const std::string& line) const {
    const double seconds = (host_.TickCount() - start_) / 1000.0;
    std::printf("%8.1fs  %s\n", seconds, line.c_str());
    // Standard output to a pipe or file is usually buffered in blocks, so without the flush a
    // reader would get the lines late.
    std::fflush(stdout);
  }

 private:
  HostServices& host_;
  TimerLoop& loop_;
  std::uint32_t start_;
  bool verbose_;
  std::string activity_;
  GameAction hint_;
  int games_ = 0;
  // Until a game is counted the timeout runs from the start. Members are initialised in the order
  // they are declared, so `start_` must stay above this one.
  std::uint32_t lastGameTick_ = start_;
};

// Two copies auto-playing one table would click over each other: an
// auto-playing run holds the auto-play lock throughout. False, and said on
// standard error, while another copy holds it.
bool TakeAutoPlayLock(const Options& options, FileLock& lock) {
  // A run that only hints needs no lock, and with no runtime folder there is no place for the lock
  // file, so both go on without one. The lock goes into the caller's object because it has to
  // outlive this function.
  const std::string runtime = UserRuntimeFolder();
  if (!options.autoPlay || runtime.empty()) return true;
  lock = FileLock(runtime + "/" + kAutoPlayLockName);
  if (lock.Held()) return true;
  std::cerr << "tallowin-play: another copy of Tallowin is auto-playing; stop it first\n";
  return false;
}

// The settings file's settings with this run's changes; `problem` says why
// the file was not read (empty when it was).
Settings RunSettings(const Options& options, const CConfig& config, std::string& problem) {
  Settings settings;
  // The file is loaded before the command line is applied; the other way round, its values could
  // replace --speed and --hint.
  problem = LoadSettings(config, settings);
  if (options.speed) settings.PlaySpeed = *options.speed;
  if (options.hintOnly) settings.AlwaysHint = true;
  return settings;
}

// The closing line on standard output, and the exit status: 1 for a timeout
// or for any press outside the game window.
int Summarize(RecordingDesktop& platform, const TerminalHost& host, std::uint32_t start,
              bool timedOut, int timeoutSeconds) {
  // A press counts as outside when its Inside() is false. One such press makes the status 1 even
  // if every game asked for was counted. A timeout gives 1 as well, after the summary line is
  // printed.
  int outside = 0;
  for (const RecordedPress& press : platform.Presses()) outside += press.Inside() ? 0 : 1;
  const double seconds = (platform.Host().TickCount() - start) / 1000.0;
  std::printf("summary: %d games counted, %zu clicks sent (%d outside the game window), %.1f s\n",
              host.Games(), platform.Presses().size(), outside, seconds);
  if (timedOut) {
    std::fprintf(stderr, "tallowin-play: no game counted for %d s\n", timeoutSeconds);
    return 1;
  }
  return outside == 0 ? 0 : 1;
}

int Run(const Options& options) {
  // Declared first and so destroyed last: the lock is held until the controller and the platform
  // are gone.
  FileLock autoPlayLock;
  if (!TakeAutoPlayLock(options, autoPlayLock)) return 1;
  const DesktopPlatform desktop = OpenDesktopPlatform();
  // Printed before the test for a platform, so a note is seen whether or not one was opened.
  if (!desktop.note.empty()) std::cerr << "tallowin-play: " << desktop.note << "\n";
  if (!desktop.platform) return 1;
  // The wrapper keeps the presses that Summarize counts and reports them to the OnPress callback,
  // so the game screens and the controller must be given this object and not the bare platform.
  RecordingDesktop platform(*desktop.platform);

  const CConfig config = options.settingsFile ? CConfig(*options.settingsFile)
                                              : CConfig::ForProgram(platform.Host().ProgramPath());
  std::string settingsProblem;
  Settings settings = RunSettings(options, config, settingsProblem);

  // One starting tick serves the time on each line, the first timeout period and the total in the
  // summary.
  const std::uint32_t start = platform.Host().TickCount();
  TimerLoop loop(platform.Host());
  Session session;
  Engine engine;
  // Every game by default, the one whose window shows played; or the one named.
  GameChooser screen = options.game ? *GameChooser::Only(platform, *options.game)
                                    : GameChooser(platform, AllGames(platform));
  // --no-wrap may come without --game. It then changes the unknown game among all those on offer
  // and leaves the rules of the others alone. The rules are set before the controller starts, so
  // no play is worked out under the wrong ones.
  if (options.noWrap) {
    if (auto* unknown = dynamic_cast<UnknownGame*>(screen.Find("unknown")))
      unknown->SetRules(UnknownRules{.wrap = false});
  }
  screen.Choose();
  TerminalHost host(platform.Host(), loop, start, options.verbose);
  if (options.verbose) {
    // The callback refers to `host`, which is destroyed before `platform`, so no press may be sent
    // once `host` is gone.
    platform.OnPress([&host](const RecordedPress& press) {
      host.Say("press at (" + std::to_string(press.cursor.x) + ", " +
               std::to_string(press.cursor.y) + ")");
    });
  }
  RandomSource random(1);  // a fixed seed: a run clicks the same points again
  Controller controller(host, platform, session, settings, engine, screen, random);

  // Before this point a signal ends the process by its default action; from here on it only asks
  // the loop to stop.
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  if (!settingsProblem.empty()) host.Say(settingsProblem);
  host.Say("settings " + config.Path() + ", speed " + std::to_string(settings.PlaySpeed) +
           ", game " + std::string(screen.Name()));
  controller.Start();

  bool pressed = false;
  bool timedOut = false;
  // Runs for each timer that falls due. The press window is refreshed first, as the chosen game
  // may have changed since the last timer. AutoPlay is tried after OnTimer, so a game located by
  // this very call counts, and `pressed` keeps it to once a run, even if the game is lost and
  // found again.
  auto fire = [&](int id) {
    platform.Watch(screen.PressWindow());
    controller.OnTimer(id);
    if (options.autoPlay && !pressed && screen.IsLocated()) {
      pressed = true;
      controller.OnAutoPlay();
    }
  };
  // The order decides the outcome: a signal or a reached game count wins over a timeout that falls
  // due at the same check, and `timedOut` then stays false. With --timeout 60 the limit is 60000
  // ticks since the last finished game. Even 999999 seconds make 999,999,000 ticks, which fits 32
  // bits.
  auto stop = [&] {
    if (stopRequested) return true;
    if (options.games > 0 && host.Games() >= options.games) return true;
    if (options.timeoutSeconds > 0 &&
        platform.Host().TickCount() - host.LastGameTick() >=
            static_cast<std::uint32_t>(options.timeoutSeconds) * 1000u) {
      timedOut = true;
      return true;
    }
    return false;
  };
  loop.Run(fire, stop);
  return Summarize(platform, host, start, timedOut, options.timeoutSeconds);
}

}  // namespace
}  // namespace tallowin

int main(int argc, char** argv) {
  // Answered before the parsing, because ParseOptions does not know --help or --version and would
  // refuse them.
  if (const auto status = tallowin::AnswerHelpOrVersion(argc, argv, "tallowin-play",
                                                        tallowin::kUsage, tallowin::kDetails))
    return *status;
  tallowin::Options options;
  const std::string problem =
      tallowin::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options);
  if (!problem.empty()) return tallowin::UsageError("tallowin-play", problem, tallowin::kUsage);
  // Leaves before Run, so no display is opened and no lock taken. Only the chart file is passed
  // on; other options given with --history, such as --auto, have no effect.
  if (options.history) return tallowin::RunHistoryCommand(options.chartFile);
  return tallowin::Run(options);
}
