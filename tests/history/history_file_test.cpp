/*
 * Checks how game records are appended to a file, one line each, and how LoadHistory turns that
 * file back into games, tallies and a count of skipped lines. Tests put good lines in with
 * AppendGameRecord or FormatGameRecord and plant damaged, blank or overlong ones with WriteRaw,
 * then compare what is loaded with what was written. Long files also go through HistoryReport and
 * SummarizeHistory, because games beyond the kept ones survive only as counts. The file mode mask,
 * the time zone, the file size limit and a signal handler belong to the whole process, so tests
 * that change them put them back.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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
using testing::ScopedTimeZone;
using testing::TempFolder;

// Writes the bytes as they are, without the checks of AppendGameRecord, so that tests can plant
// damage. It adds to the file unless append is false, which empties it first. The stream closes on
// return, so the bytes are there for the next reader.
void WriteRaw(const std::string& path, const std::string& bytes, bool append = true) {
  std::ofstream file(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  file << bytes;
}

// Games an hour apart in time order, the even ones won. The third argument differs from game to
// game as well, so a lost or swapped game shows when lists are compared.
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
    // With this mask, files and folders made with the usual modes would come out as 0644 and 0755.
    // The private modes found in the test must therefore come from the code that makes them.
    oldMask_ = ::umask(022);
  }
  void TearDown() override { ::umask(oldMask_); }

  TempFolder folder_;
  mode_t oldMask_ = 0;
};

TEST_F(HistoryFileTest, AppendMakesPrivateFoldersAndFileAndAddsOneLinePerGame) {
  // Neither of the two folder levels exists yet, so the first append has to make both.
  const std::string state = folder_.File("state/tallowin");
  const std::string path = state + "/history.jsonl";
  const std::vector<GameRecord> games = SomeGames(3);
  std::string expected;
  for (const GameRecord& game : games) {
    ASSERT_TRUE(AppendGameRecord(path, game));
    expected += FormatGameRecord(game);
    // Comparing the whole file after each append shows that earlier lines stay untouched and
    // nothing else is added.
    EXPECT_EQ(ReadFile(path), expected);
  }
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits.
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

  // The torn text counts as a damaged line although no newline ends it.
  HistoryFile history = LoadHistory(path);
  EXPECT_EQ(history.games, std::vector<GameRecord>({games[0]}));
  EXPECT_EQ(history.skippedLines, 1);

  // This append finds a file that does not end in a newline. Were the record simply joined to the
  // torn half, games[2] would be lost with it, and the list below would lack it.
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
  // An empty line, one of spaces and one of a tab are not damage, and a carriage return before the
  // newline does not spoil a record. The last record has lost its newline but is whole, so it
  // counts.
  WriteRaw(path, "\n  \n" + FormatGameRecord(games[0]) + "\r\n\n\t\n" + last);
  const HistoryFile history = LoadHistory(path);
  EXPECT_EQ(history.games, games);
  EXPECT_EQ(history.skippedLines, 0);
}

TEST_F(HistoryFileTest, AMissingFileIsAnEmptyHistory) {
  // The folder is missing too. A player without a record yet is no error, unlike a path that holds
  // something unreadable.
  const HistoryFile history = LoadHistory(folder_.File("none/history.jsonl"));
  EXPECT_TRUE(history.games.empty());
  EXPECT_EQ(history.skippedLines, 0);
  EXPECT_EQ(history.error, "");
}

TEST_F(HistoryFileTest, OnlyARegularFileIsWrittenOrRead) {
  const std::string target = folder_.File("target");
  WriteRaw(target, "keep\n");
  // Each kind makes its object at the path, and stillThere checks after both calls that it was not
  // replaced by a regular file.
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
  // An append that followed the link would have added a line here.
  EXPECT_EQ(ReadFile(target), "keep\n");
}

TEST_F(HistoryFileTest, AppendRefusesRecordsThatWouldNotReadBack) {
  const std::string path = folder_.File("history.jsonl");
  GameRecord game = SomeGames(1)[0];
  // This value makes the record one that is refused, and the refusal leaves no file behind.
  game.cardsLeft = 29;
  EXPECT_FALSE(AppendGameRecord(path, game));
  EXPECT_FALSE(AppendGameRecord("", SomeGames(1)[0]));
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A record far longer than the 16 MiB that used to be read: every game counts
// (a 52 MB file of 400,000 games once showed 129,055 all-time games), while
// only the last kKeptHistoryGames stay in memory.
TEST_F(HistoryFileTest, EveryGameOfALongFileCounts) {
  // The report sorts games by local date, so the zone is fixed to keep all of them, and the time
  // of the report, on one day.
  ScopedTimeZone zone("UTC0");
  // 9,000 games five seconds apart, all on one day, every third one lost;
  // lines of 2,000 bytes (blanks inside the JSON), so that the file is 18 MB
  // and lines cross the blocks it is read in.
  constexpr int kGames = 9000;
  constexpr std::size_t kLine = 2000;
  const sys_seconds first = sys_days(2026y / 1 / 1);
  std::vector<GameRecord> games;
  std::string lines = "damaged\n";
  // The 16 spare bytes cover the 8 of the damaged line.
  lines.reserve(kGames * kLine + 16);
  for (int i = 0; i < kGames; ++i) {
    games.push_back(Game(first + seconds(5 * i), i % 3 != 0, i));
    std::string line = FormatGameRecord(games.back());
    // The blanks go in behind the opening brace, where JSON allows them, and bring the line with
    // its newline to exactly kLine bytes. The formatted record must be shorter than that, or the
    // unsigned subtraction wraps.
    line.insert(1, kLine - line.size(), ' ');
    lines += line;
  }
  ASSERT_GT(lines.size(), std::size_t{16} << 20);
  const std::string path = folder_.File("long.jsonl");
  WriteRaw(path, lines, /*append=*/false);

  const HistoryFile history = LoadHistory(path);
  EXPECT_EQ(history.error, "");
  EXPECT_EQ(history.skippedLines, 1);
  // The last game starts 44,995 seconds, about 12.5 hours, after the first, so all lie before the
  // report's time. The last 50 are numbers 8950 to 8999, of which 16 divide by three and are lost,
  // leaving 34 won.
  EXPECT_EQ(HistoryReport(history, first + 20h),
            "Today: 9000 games, 6000 won, 3000 lost (67 %)\n"
            "All time: 9000 games, 6000 won, 3000 lost (67 %)\n"
            "Last 50 games: 34 won (68 %)\n"
            "1 damaged line skipped\n");

  // The last games whole, the earlier ones counted by result and date.
  ASSERT_EQ(history.games.size(), kKeptHistoryGames);
  EXPECT_TRUE(std::equal(history.games.begin(), history.games.end(),
                         games.end() - static_cast<std::ptrdiff_t>(kKeptHistoryGames)));
  // 8,000 of the 9,000 games are only counted: numbers 0 to 7999, of which 2,667 divide by three.
  EXPECT_EQ(history.earlier, (GameTally{5333, 2667}));
  ASSERT_EQ(history.earlierDays.size(), 1u);
  EXPECT_EQ(history.earlierDays[0].games, history.earlier);
  EXPECT_EQ(history.GameCount(), kGames);
  // Midnight of the next day already belongs to the new date, so the same record has no games
  // today.
  EXPECT_EQ(HistoryReport(history, first + 24h).substr(0, 16), "Today: no games\n");
}

// Today's figure counts today's games among the earlier ones too, whatever
// came before them, as long as the file runs in time order.
TEST_F(HistoryFileTest, TodayCountsEarlierGamesOfTheLatestDates) {
  ScopedTimeZone zone("UTC0");
  const sys_seconds day = sys_days(2026y / 3 / 1);
  std::string lines;
  int count = 0;
  // 40 days of 50 games and an abandoned deal, then 1,200 games today with
  // a deal abandoned after every twelfth: more than are kept.
  const auto abandonedAt = [](sys_seconds at) {
    GameRecord deal = Game(at, false);
    deal.abandoned = true;
    return FormatGameRecord(deal);
  };
  for (int d = -40; d < 0; ++d) {
    for (int i = 0; i < 50; ++i, ++count) {
      lines += FormatGameRecord(Game(day + days(d) + minutes(i), i % 2 == 0));
    }
    lines += abandonedAt(day + days(d) + 1h);
  }
  // The last of these games starts just before 10:00, ahead of the noon used below. One in four is
  // lost, which gives 900 won and 300 lost; a twelfth of 1,200 gives 100 abandoned deals, each a
  // second after a game to keep the time order.
  for (int i = 0; i < 1200; ++i, ++count) {
    lines += FormatGameRecord(Game(day + seconds(30 * i), i % 4 != 0));
    if (i % 12 == 11) lines += abandonedAt(day + seconds(30 * i + 1));
  }
  const std::string path = folder_.File("days.jsonl");
  WriteRaw(path, lines, /*append=*/false);
  const HistoryFile history = LoadHistory(path);
  // The tallies by date are bounded, so a record of many days does not grow them without end.
  EXPECT_LE(history.earlierDays.size(), kEarlierDays);
  const HistorySummary today = SummarizeHistory(history, day + 12h);
  EXPECT_EQ(today.todayWon, 900);
  EXPECT_EQ(today.todayLost, 300);
  // The count is 40 * 50 + 1200 = 3,200; abandoned deals are left out of it and appear only in
  // their own figures.
  EXPECT_EQ(today.AllGames(), count);
  EXPECT_EQ(today.allWon, 40 * 25 + 900);
  EXPECT_EQ(today.todayAbandoned, 100);
  EXPECT_EQ(today.allAbandoned, 140);
  // Noon of the day before. Its games are no longer kept whole, so these figures can come only
  // from the tallies by date.
  const HistorySummary before = SummarizeHistory(history, day - 24h + 12h);
  EXPECT_EQ(before.TodayGames(), 50);
  EXPECT_EQ(before.todayAbandoned, 1);
}

// Lines longer than any record are skipped (or ignored when blank) without
// being kept whole; a line may end without a newline.
TEST_F(HistoryFileTest, OverlongLinesAreSkipped) {
  const std::vector<GameRecord> games = SomeGames(3);
  std::string last = FormatGameRecord(games[2]);
  last.pop_back();
  const std::string path = folder_.File("history.jsonl");
  // Three lines count as skipped: the x's, the blanks that end in an x beyond the limit, and the
  // y's. The line of blanks alone is ignored. The valid record behind the y's belongs to their
  // line and is skipped with it.
  WriteRaw(path, FormatGameRecord(games[0]) + std::string(300000, 'x') + "\n" +
                     std::string(kMaxHistoryLine + 1, ' ') + "\n" +
                     std::string(kMaxHistoryLine, ' ') + "x\n" + FormatGameRecord(games[1]) +
                     std::string(200000, 'y') + last);
  const HistoryFile history = LoadHistory(path);
  EXPECT_EQ(history.games, std::vector<GameRecord>({games[0], games[1]}));
  EXPECT_EQ(history.skippedLines, 3);
}

// A game that cannot be recorded says where and why, for the programs to show.
TEST_F(HistoryFileTest, AFailedAppendNamesTheFileAndTheReason) {
  const GameRecord game = SomeGames(1)[0];
  WriteRaw(folder_.File("file"), "x");
  // A regular file stands where a folder is needed, hence ENOTDIR.
  FileWriteResult result = AppendGameRecord(folder_.File("file/history.jsonl"), game);
  EXPECT_FALSE(result);
  EXPECT_EQ(result.message,
            "cannot make the folder " + folder_.File("file") + ": " + std::strerror(ENOTDIR));

  const std::string fifo = folder_.File("fifo.jsonl");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(AppendGameRecord(fifo, game).message, fifo + " is not a regular file");
  const std::string link = folder_.File("link.jsonl");
  // The link leads to an existing regular file, so it is refused for being a link and not for a
  // missing target.
  ASSERT_EQ(::symlink("file", link.c_str()), 0);
  EXPECT_EQ(AppendGameRecord(link, game).message, link + " is a symbolic link");
  EXPECT_NE(AppendGameRecord("", game).message, "");

  // A write that fails: here the file size limit stands for a full disk.
  const std::string path = folder_.File("history.jsonl");
  // The file is already 5,001 bytes long, beyond the limit of 4,096 set below, so an append cannot
  // write even one byte.
  WriteRaw(path, std::string(5000, ' ') + "\n");
  struct rlimit limit {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
  const struct rlimit before = limit;
  // Only the soft limit is lowered; a process may raise that again up to the hard limit without
  // special rights.
  limit.rlim_cur = 4096;
  // By default SIGXFSZ ends the process. Once it is ignored, the write fails with EFBIG instead.
  const sighandler_t oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  // The limit holds for every file the process writes, so it is lifted right after this call,
  // before the checks.
  result = AppendGameRecord(path, game);
  ::setrlimit(RLIMIT_FSIZE, &before);
  ::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(result.error, EFBIG);
  EXPECT_EQ(result.message, "cannot write " + path + ": " + std::strerror(EFBIG));
  EXPECT_EQ(ReadFile(path), std::string(5000, ' ') + "\n");
}

}  // namespace
}  // namespace tallowin
