#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "history/game_history.h"
#include "history_test_support.h"
#include "temp_folder.h"

namespace tallowin {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
using testing::Game;
using testing::ReadFile;
using testing::TempFolder;

void WriteRaw(const std::string& path, const std::string& bytes, bool append = true) {
  std::ofstream file(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  file << bytes;
}

std::vector<GameRecord> SomeGames(int count) {
  std::vector<GameRecord> games;
  for (int i = 0; i < count; ++i) {
    games.push_back(Game(sys_days(2026y / 12 / 1) + hours(i), i % 2 == 0, 10 + i));
  }
  return games;
}

class HistoryFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.path().empty());
    oldMask_ = ::umask(022);
  }
  void TearDown() override { ::umask(oldMask_); }

  TempFolder folder_;
  mode_t oldMask_ = 0;
};

TEST_F(HistoryFileTest, AppendMakesPrivateFoldersAndFileAndAddsOneLinePerGame) {
  const std::string state = folder_.File("state/tallowin");
  const std::string path = state + "/history.jsonl";
  const std::vector<GameRecord> games = SomeGames(3);
  std::string expected;
  for (const GameRecord& game : games) {
    ASSERT_TRUE(AppendGameRecord(path, game));
    expected += FormatGameRecord(game);
    EXPECT_EQ(ReadFile(path), expected);
  }
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  for (const std::string& made : {folder_.File("state"), state}) {
    ASSERT_EQ(::stat(made.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u) << made;
  }
  const HistoryFile history = LoadHistory(path);
  EXPECT_EQ(history.games, games);
  EXPECT_EQ(history.skippedLines, 0);
  EXPECT_EQ(history.error, "");
}

TEST_F(HistoryFileTest, ALineTornByACrashCostsOnlyThatLine) {
  const std::string path = folder_.File("history.jsonl");
  const std::vector<GameRecord> games = SomeGames(4);
  ASSERT_TRUE(AppendGameRecord(path, games[0]));
  const std::string torn = FormatGameRecord(games[1]);
  WriteRaw(path, torn.substr(0, torn.size() / 2));  // the crash: half a line, no newline

  HistoryFile history = LoadHistory(path);
  EXPECT_EQ(history.games, std::vector<GameRecord>({games[0]}));
  EXPECT_EQ(history.skippedLines, 1);

  ASSERT_TRUE(AppendGameRecord(path, games[2]));
  ASSERT_TRUE(AppendGameRecord(path, games[3]));
  history = LoadHistory(path);
  EXPECT_EQ(history.games, std::vector<GameRecord>({games[0], games[2], games[3]}));
  EXPECT_EQ(history.skippedLines, 1);
}

TEST_F(HistoryFileTest, LoadIgnoresBlankLinesAndKeepsALastLineWithoutNewline) {
  const std::string path = folder_.File("history.jsonl");
  const std::vector<GameRecord> games = SomeGames(2);
  std::string last = FormatGameRecord(games[1]);
  last.pop_back();
  WriteRaw(path, "\n  \n" + FormatGameRecord(games[0]) + "\r\n\n\t\n" + last);
  const HistoryFile history = LoadHistory(path);
  EXPECT_EQ(history.games, games);
  EXPECT_EQ(history.skippedLines, 0);
}

TEST_F(HistoryFileTest, AMissingFileIsAnEmptyHistory) {
  const HistoryFile history = LoadHistory(folder_.File("none/history.jsonl"));
  EXPECT_TRUE(history.games.empty());
  EXPECT_EQ(history.skippedLines, 0);
  EXPECT_EQ(history.error, "");
}

TEST_F(HistoryFileTest, OnlyARegularFileIsWrittenOrRead) {
  const std::string target = folder_.File("target");
  WriteRaw(target, "keep\n");
  const struct {
    const char* name;
    std::function<bool(const std::string&)> make;
    std::function<bool(const std::string&)> stillThere;
  } kinds[] = {
      {"symbolic link",
       [&](const std::string& p) { return ::symlink(target.c_str(), p.c_str()) == 0; },
       [](const std::string& p) { return std::filesystem::is_symlink(p); }},
      {"FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; },
       [](const std::string& p) { return std::filesystem::is_fifo(p); }},
      {"folder", [](const std::string& p) { return ::mkdir(p.c_str(), 0700) == 0; },
       [](const std::string& p) { return std::filesystem::is_directory(p); }},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const std::string path = folder_.File(std::string(kind.name) + ".jsonl");
    ASSERT_TRUE(kind.make(path));
    // A FIFO with no reader must neither block nor be written.
    EXPECT_FALSE(AppendGameRecord(path, SomeGames(1)[0]));
    const HistoryFile history = LoadHistory(path);
    EXPECT_TRUE(history.games.empty());
    EXPECT_NE(history.error, "");
    EXPECT_TRUE(kind.stillThere(path));
  }
  EXPECT_EQ(ReadFile(target), "keep\n");
}

TEST_F(HistoryFileTest, AppendRefusesRecordsThatWouldNotReadBack) {
  const std::string path = folder_.File("history.jsonl");
  GameRecord game = SomeGames(1)[0];
  game.cardsLeft = 29;
  EXPECT_FALSE(AppendGameRecord(path, game));
  EXPECT_FALSE(AppendGameRecord("", SomeGames(1)[0]));
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A file longer than the cap is read from the first whole line of its tail.
TEST_F(HistoryFileTest, ALongFileIsReadFromItsTail) {
  // Lines of 256 bytes: 65536 of them fill the cap exactly.
  std::string line = FormatGameRecord(SomeGames(1)[0]);
  line.insert(1, 256 - line.size(), ' ');
  ASSERT_EQ(kMaxHistoryBytes % line.size(), 0u);
  const std::size_t fit = kMaxHistoryBytes / line.size();
  std::string lines;
  lines.reserve(kMaxHistoryBytes);
  for (std::size_t i = 0; i < fit; ++i) lines += line;

  const struct {
    const char* before;
    std::size_t games;  // the cut falls before the first line, or inside it
  } cases[] = {{"damaged\n", fit}, {"xx", fit - 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    const std::string path = folder_.File("long.jsonl");
    WriteRaw(path, c.before + lines, /*append=*/false);
    const HistoryFile history = LoadHistory(path);
    EXPECT_EQ(history.games.size(), c.games);
    EXPECT_EQ(history.skippedLines, 0);
  }
}

}  // namespace
}  // namespace tallowin
