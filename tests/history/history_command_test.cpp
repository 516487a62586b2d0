// tallowin-play --history as a user runs it: a state folder of its own, no X
// display.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "history/game_history.h"
#include "history_test_support.h"
#include "resources/picture_file.h"
#include "temp_folder.h"

namespace tallowin {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
using testing::Game;
using testing::ReadFile;
using testing::TempFolder;

// What one run of the program left behind. The status stays -1 for a run that did not exit by
// itself, such as one ended by a signal, so no expected exit status can match it by chance.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Each test gets a new fixture and so a new folder, which serves both as the program's working
// folder and as the parent of its state folder.
class HistoryCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so nothing is written to paths built
    // on an empty folder name.
    ASSERT_FALSE(folder_.path().empty());
    std::filesystem::create_directories(folder_.File("state/tallowin"));
  }

  // Must stay in step with XDG_STATE_HOME in Play: the program looks for tallowin/history.jsonl
  // below that folder.
  std::string HistoryPath() const { return folder_.File("state/tallowin/history.jsonl"); }

  // Runs tallowin-play with `arguments` in the test's folder.
  Outcome Play(const std::string& arguments) const {
    // The cd makes relative chart names and the two output files land in the test's folder, and TZ
    // fixes where one day ends. The arguments stand unquoted so that the shell splits them into
    // words; the paths stand in single quotes and must not contain one.
    const std::string command = "cd '" + folder_.path() + "' && env -u DISPLAY -u WAYLAND_DISPLAY" +
                                " XDG_STATE_HOME='" + (folder_.File("state")) + "' TZ=UTC0 '" +
                                TALLOWIN_PLAY_PROGRAM + "' " + arguments + " >out.txt 2>err.txt";
    // std::system returns a wait status, not an exit code, so it has to be unpacked: a program
    // that exits with 2 gives 2 here only through WEXITSTATUS.
    const int status = std::system(command.c_str());
    Outcome outcome;
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Every run overwrites both files, so they are read before the next run can start.
    outcome.out = ReadFile(folder_.File("out.txt"));
    outcome.err = ReadFile(folder_.File("err.txt"));
    return outcome;
  }

  TempFolder folder_;
};

TEST_F(HistoryCommandTest, PrintsTheFiguresAndWritesTheChart) {
  // Game 1 is the lost one: 2 won of 3 is 66.7 %, shown as 67 %.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(AppendGameRecord(HistoryPath(), Game(sys_days(2026y / 1 / 1) + hours(i), i != 1)));
  }
  // Written past AppendGameRecord, since the line breaks off inside a string and is no valid JSON.
  std::ofstream(HistoryPath(), std::ios::app) << "{\"torn\n";

  const std::string report =
      "Today: no games\n"
      "All time: 3 games, 2 won, 1 lost (67 %)\n"
      "1 damaged line skipped\n";
  Outcome outcome = Play("--history");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, report);

  outcome = Play("--history --chart chart.png");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, report + "Chart of 3 games written to chart.png\n");
  const PictureLoad chart = ReadPictureFile(folder_.File("chart.png"));
  ASSERT_TRUE(chart.ok()) << chart.error;
  EXPECT_EQ(chart.picture.Width(), 480);
  EXPECT_EQ(chart.picture.Height(), 220);

  // The options work in either order, and the extension counts in capitals too.
  outcome = Play("--chart chart.SVG --history");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, report + "Chart of 3 games written to chart.SVG\n");
  EXPECT_TRUE(ReadFile(folder_.File("chart.SVG")).starts_with("<?xml"));
}

TEST_F(HistoryCommandTest, AnEmptyRecordSaysSo) {
  // SetUp makes only the folder, so there is no record file at all; that is a success, and a chart
  // is still drawn.
  const Outcome outcome = Play("--history --chart empty.png");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out,
            "No games recorded yet.\n"
            "Empty chart written to empty.png (no games recorded yet)\n");
  EXPECT_TRUE(std::filesystem::is_regular_file(folder_.File("empty.png")));
}

// The chart shows the last games of a long record; its line says how many
// of how many.
TEST_F(HistoryCommandTest, TheChartLineSaysWhichGamesItShows) {
  // Even numbers are won: 27 of 0 to 52, and 27 of 53 is 50.9 %, shown as 51 %.
  for (int i = 0; i < 53; ++i) {
    ASSERT_TRUE(
        AppendGameRecord(HistoryPath(), Game(sys_days(2026y / 1 / 1) + minutes(i), i % 2 == 0)));
  }
  // An abandoned deal is no game of the chart's, nor of the count.
  GameRecord abandoned = Game(sys_days(2026y / 1 / 1) + 1h, false);
  abandoned.abandoned = true;
  ASSERT_TRUE(AppendGameRecord(HistoryPath(), abandoned));
  const Outcome outcome = Play("--history --chart long.svg");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_TRUE(
      outcome.out.starts_with("Today: no games\nAll time: 53 games, 27 won, 26 lost (51 %), "
                              "1 abandoned\n"))
      << outcome.out;
  EXPECT_TRUE(outcome.out.ends_with("\nChart of the last 50 of 53 games written to long.svg\n"))
      << outcome.out;
  // A record of one game is built beside the old one and renamed over it, which replaces the 53
  // games and tests the singular "1 game".
  ASSERT_TRUE(AppendGameRecord(folder_.File("state/tallowin/one.jsonl"),
                               Game(sys_days(2026y / 1 / 1), true)));
  std::filesystem::rename(folder_.File("state/tallowin/one.jsonl"), HistoryPath());
  EXPECT_TRUE(
      Play("--history --chart one.png").out.ends_with("\nChart of 1 game written to one.png\n"));
}

TEST_F(HistoryCommandTest, FailuresEndWithOneLineAndStatus) {
  ASSERT_TRUE(AppendGameRecord(HistoryPath(), Game(sys_days(2026y / 1 / 1), true)));
  // Status 1 is for a chart that cannot be written, 2 for a wrong command line. Only the former is
  // held to a single line on standard error.
  const struct {
    const char* arguments;
    int status;
    const char* says;  // in the message on standard error
  } cases[] = {
      {"--history --chart chart.gif", 1, "chart.gif"},
      {"--history --chart missing/chart.png", 1, "missing/chart.png"},
      {"--chart chart.png", 2, "usage"},
      {"--history --chart", 2, "usage"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Outcome outcome = Play(c.arguments);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
    if (c.status == 1) {
      EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(folder_.File("chart.gif")));
  EXPECT_FALSE(std::filesystem::exists(folder_.File("chart.png")));
}

TEST_F(HistoryCommandTest, ALinkAtTheRecordIsNotRead) {
  // The target holds a valid game, so the empty output below shows that the link was not followed,
  // not that there was nothing to print.
  const std::string target = folder_.File("elsewhere.jsonl");
  ASSERT_TRUE(AppendGameRecord(target, Game(sys_days(2026y / 1 / 1), true)));
  ASSERT_EQ(::symlink(target.c_str(), HistoryPath().c_str()), 0);
  const Outcome outcome = Play("--history");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_NE(outcome.err.find("cannot read " + HistoryPath()), std::string::npos) << outcome.err;
}

}  // namespace
}  // namespace tallowin
