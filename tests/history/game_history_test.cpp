/*
 * Checks how finished and abandoned games are written as JSON lines, read back, counted and
 * reported. The line tests go from a record through FormatGameRecord to ParseGameRecord and
 * compare the outcome with the record, or alter a known good line from LineWith and expect the
 * parser to take or refuse it. The summary tests build lists of records, oldest first, and pass
 * the current moment in, so no result hangs on the real clock. Local dates and offsets do depend
 * on the process's time zone, so tests that rely on them set a ScopedTimeZone before they format
 * or summarize.
 */
#include "history/game_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history_test_support.h"

namespace tallowin {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
using testing::Game;
using testing::ScopedTimeZone;

// Builds a moment in UTC, whatever zone a test has set. The hours may run past 24 and roll into
// later dates: 1 January with hours(59) is 11:00 on 3 January, which the loops below use to space
// games an hour apart.
constexpr sys_seconds At(year_month_day date, hours h, minutes m = 0min, seconds s = 0s) {
  return sys_days(date) + h + m + s;
}

TEST(GameRecordLine, IsOneJsonLineWithItsKeysInOrder) {
  ScopedTimeZone zone("CET-1");
  GameRecord game = Game(At(2026y / 12 / 13, 15h, 20min, 31s), true, 41);
  // One millisecond short of 96 seconds, yet the line must say 95, since the length is cut and not
  // rounded to the nearest second.
  game.length = 95'999ms;
  game.expert = true;
  EXPECT_EQ(FormatGameRecord(game),
            "{\"time\":\"2026-12-13T16:20:31+01:00\",\"result\":\"won\",\"cardsLeft\":0,"
            "\"clicks\":41,\"seconds\":95,\"speed\":2,\"mode\":\"auto\",\"expert\":true,"
            "\"game\":\"table\"}\n");
}

// Declared ahead of its definition because the next test already needs it.
std::string LineWith(const std::string& key, const char* value);

// The game's name: written with every record, read back; a record from before
// games had names is the table's; anything but a short lowercase word is a
// bad line.
TEST(GameRecordLine, KeepsTheGamesName) {
  GameRecord aisleriot = Game(At(2026y / 12 / 13, 15h), true, 40);
  aisleriot.game = "aisleriot";
  EXPECT_EQ(ParseGameRecord(FormatGameRecord(aisleriot)), aisleriot);
  ASSERT_TRUE(ParseGameRecord(LineWith("", nullptr)));
  EXPECT_EQ(ParseGameRecord(LineWith("", nullptr))->game, "table");
  std::string named = LineWith("", nullptr);
  // The line from LineWith has no line end, so its last character is the closing brace and the
  // insertion makes the name the last key.
  named.insert(named.size() - 1, ",\"game\":\"aisleriot\"");
  ASSERT_TRUE(ParseGameRecord(named));
  EXPECT_EQ(ParseGameRecord(named)->game, "aisleriot");
  for (const char* bad :
       {"\"\"", "7", "null", "\"Aisle Riot\"", "\"../x\"", "\"abcdefghijklmnopqrstuvwxyz\""}) {
    std::string line = LineWith("", nullptr);
    line.insert(line.size() - 1, std::string(",\"game\":") + bad);
    EXPECT_FALSE(ParseGameRecord(line)) << line;
  }
}

struct RoundTripCase {
  const char* zone;
  GameRecord game;
  const char* time;  // as the line shows it
};

// Starts from the support helper's record and overwrites the remaining figures, so that a field
// lost between writing and reading shows up as a difference.
GameRecord Varied(sys_seconds finished, bool won, int cardsLeft, int clicks, seconds length,
                  int speed, GameMode mode, bool expert) {
  GameRecord game = Game(finished, won, clicks);
  game.cardsLeft = cardsLeft;
  game.length = length;
  game.speed = speed;
  game.mode = mode;
  game.expert = expert;
  return game;
}

TEST(GameRecordLine, ReadsBackAsTheSameRecordInEveryZone) {
  // Zones are POSIX strings, whose sign is the reverse of the offset in the line: CET-1 lies east
  // of UTC and NST3:30 west. The moments are picked so that the local date differs from the UTC
  // one, as when 02:00 UTC on 1 January 2027 less 3:30 becomes 22:30 on 31 December 2026. The July
  // case needs the summer time rule to get +02:00, and the last case is the epoch itself.
  const std::vector<RoundTripCase> cases = {
      {"UTC0",
       Varied(At(2026y / 12 / 13, 15h, 20min, 31s), true, 0, 41, 95s, 2, GameMode::kAuto, false),
       "2026-12-13T15:20:31+00:00"},
      {"CET-1CEST,M3.5.0,M10.5.0/3",
       Varied(At(2026y / 7 / 1, 22h, 30min), false, 28, 0, 0s, 10, GameMode::kManual, true),
       "2026-07-02T00:30:00+02:00"},
      {"NST3:30", Varied(At(2027y / 1 / 1, 2h), false, 1, 7, 3600s, 0, GameMode::kManual, false),
       "2026-12-31T22:30:00-03:30"},
      {"IST-5:30",
       Varied(At(2026y / 12 / 31, 20h), true, 0, 2'000'000'000, 86'400'000s, 5, GameMode::kAuto,
              true),
       "2027-01-01T01:30:00+05:30"},
      {"UTC0", Varied(sys_seconds{}, false, 12, 3, 1s, 3, GameMode::kAuto, false),
       "1970-01-01T00:00:00+00:00"},
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.time);
    std::string line;
    {
      // The writing zone lives only in this block, so the line is parsed under a different zone,
      // nine hours ahead of UTC.
      ScopedTimeZone zone(c.zone);
      line = FormatGameRecord(c.game);
    }
    EXPECT_NE(line.find(std::string("\"time\":\"") + c.time + "\""), std::string::npos) << line;
    // The offset in the line fixes the moment, whatever zone reads it.
    ScopedTimeZone reader("JST-9");
    EXPECT_EQ(ParseGameRecord(line), c.game) << line;
  }
}

TEST(GameRecordLine, RoundsTimeAndLengthDownToWholeSeconds) {
  ScopedTimeZone zone("UTC0");
  GameRecord game = Game(At(2026y / 12 / 13, 10h), true);
  game.finished += 999ms;
  game.length = 59'999ms;
  GameRecord expected = game;
  expected.finished = At(2026y / 12 / 13, 10h);
  expected.length = 59s;
  EXPECT_EQ(ParseGameRecord(FormatGameRecord(game)), expected);
}

// A valid line with `key`'s value text replaced (or the key left out when
// `value` is null).
std::string LineWith(const std::string& key, const char* value) {
  // These keys are all required. The game's name is left out on purpose, so the unchanged line
  // also stands for a record from before games had names.
  const std::vector<std::pair<std::string, std::string>> fields = {
      {"time", "\"2026-12-13T16:20:31+01:00\""},
      {"result", "\"lost\""},
      {"cardsLeft", "3"},
      {"clicks", "17"},
      {"seconds", "60"},
      {"speed", "4"},
      {"mode", "\"manual\""},
      {"expert", "false"}};
  std::string line;
  for (const auto& [name, text] : fields) {
    // An empty key matches no field, so LineWith("", nullptr) gives the whole line. Skipping here
    // also keeps a null value from ever reaching the string built below.
    if (name == key && value == nullptr) continue;
    // The brace goes before the first field actually written, not before a fixed one, so the line
    // stays valid JSON when the time is the key left out.
    line += (line.empty() ? "{" : ",") + ("\"" + name + "\":") + (name == key ? value : text);
  }
  return line + "}";
}

TEST(GameRecordLine, AcceptsLaterKeysZuluTimesAndLineEnds) {
  ASSERT_TRUE(ParseGameRecord(LineWith("", nullptr)));
  const auto base = *ParseGameRecord(LineWith("", nullptr));
  EXPECT_EQ(ParseGameRecord(LineWith("", nullptr) + "\r\n"), base);
  // Position 1 is just behind the opening brace, so an unknown key is passed over even when it
  // comes before all the known ones.
  std::string extra = LineWith("", nullptr);
  extra.insert(1, "\"room\":\"lobby\",");
  EXPECT_EQ(ParseGameRecord(extra), base);
  EXPECT_EQ(ParseGameRecord(LineWith("time", "\"2026-12-13T15:20:31Z\"")), base);
}

// Presses that another program's window took are kept with the game; a game
// without any writes the line it always did.
TEST(GameRecordLine, KeepsPressesElsewhereOnlyWhenThereWereAny) {
  ScopedTimeZone zone("UTC0");
  GameRecord game = Game(At(2026y / 12 / 13, 10h), false, 30);
  const std::string clean = FormatGameRecord(game);
  EXPECT_EQ(clean.find("pressesElsewhere"), std::string::npos) << clean;
  game.pressesElsewhere = 2;
  const std::string line = FormatGameRecord(game);
  EXPECT_NE(line.find("\"clicks\":30,\"pressesElsewhere\":2,"), std::string::npos) << line;
  EXPECT_EQ(ParseGameRecord(line), game);
  EXPECT_EQ(ParseGameRecord(clean)->pressesElsewhere, 0);
  // 2147483648 is one more than a 32-bit int holds. The key may be absent, but when it is there a
  // bad value spoils the whole line instead of counting as 0.
  for (const char* bad : {"-1", "\"2\"", "2147483648", "null"}) {
    std::string broken = LineWith("", nullptr);
    broken.insert(1, std::string("\"pressesElsewhere\":") + bad + ",");
    EXPECT_FALSE(ParseGameRecord(broken)) << bad;
  }
}

// An abandoned deal has a result word of its own and reads back whole; the
// lines of won and lost games read as they always did, and an old line is
// never taken for an abandoned deal.
TEST(GameRecordLine, AnAbandonedDealHasAResultOfItsOwn) {
  ScopedTimeZone zone("UTC0");
  GameRecord game = Game(At(2026y / 12 / 13, 10h), false, 12);
  game.abandoned = true;
  game.cardsLeft = 8;
  const std::string line = FormatGameRecord(game);
  EXPECT_EQ(line,
            "{\"time\":\"2026-12-13T10:00:00+00:00\",\"result\":\"abandoned\",\"cardsLeft\":8,"
            "\"clicks\":12,\"seconds\":90,\"speed\":2,\"mode\":\"auto\",\"expert\":false,"
            "\"game\":\"table\"}\n");
  EXPECT_EQ(ParseGameRecord(line), game);

  const struct {
    const char* result;
    bool won;
    bool abandoned;
  } cases[] = {
      {"\"won\"", true, false}, {"\"lost\"", false, false}, {"\"abandoned\"", false, true}};
  for (const auto& c : cases) {
    const std::optional<GameRecord> record = ParseGameRecord(LineWith("result", c.result));
    ASSERT_TRUE(record) << c.result;
    EXPECT_EQ(record->won, c.won) << c.result;
    EXPECT_EQ(record->abandoned, c.abandoned) << c.result;
    // Written again, each line is the one read.
    EXPECT_EQ(ParseGameRecord(FormatGameRecord(*record)), record) << c.result;
  }
}

TEST(GameRecordLine, RejectsEveryMalformedLine) {
  std::vector<std::string> lines = {
      "",     "   ", "not json", "[]",         "{}",
      "null", "42",  "\"won\"",  "{\"time\":", LineWith("", nullptr) + "x"};
  // Each key missing in turn.
  for (const char* key :
       {"time", "result", "cardsLeft", "clicks", "seconds", "speed", "mode", "expert"}) {
    lines.push_back(LineWith(key, nullptr));
  }
  // Many of these sit just past an accepted value: 28 cards and speed 10 are read back above, 29
  // and 11 are refused here. 2026 is no leap year, so it has no 29 February. 9223372036854776
  // seconds fits in 64 bits, but the same length in milliseconds does not.
  const std::vector<std::pair<const char*, const char*>> badValues = {
      {"time", "20261213"},
      {"time", "\"2026-12-13 16:20:31+01:00\""},
      {"time", "\"2026-12-13T16:20:31\""},
      {"time", "\"2026-12-13T16:20:31+0100\""},
      {"time", "\"2026-13-13T16:20:31+01:00\""},
      {"time", "\"2026-02-29T16:20:31+01:00\""},
      {"time", "\"2026-12-13T24:00:00+01:00\""},
      {"time", "\"2026-12-13T16:60:31+01:00\""},
      {"time", "\"2026-12-13T16:20:60+01:00\""},
      {"time", "\"2026-12-13T16:20:31+24:00\""},
      {"time", "\"2026-12-13T16:20:31*01:00\""},
      {"time", "\"+026-12-13T16:20:31+01:00\""},
      {"time", "\"9999-12-31T23:59:59+00:00\""},  // beyond the clock's nanoseconds
      {"time", "\"0001-01-01T00:00:00+00:00\""},
      {"result", "\"win\""},
      {"result", "\"Won\""},
      {"result", "true"},
      {"result", "\"Abandoned\""},
      {"result", "\"abandon\""},
      {"result", "null"},
      {"cardsLeft", "29"},
      {"cardsLeft", "-1"},
      {"cardsLeft", "\"3\""},
      {"cardsLeft", "3.0"},
      {"cardsLeft", "18446744073709551615"},
      {"clicks", "-1"},
      {"clicks", "2147483648"},
      {"seconds", "-1"},
      {"seconds", "9223372036854776"},
      {"seconds", "1e3"},
      {"speed", "11"},
      {"speed", "-1"},
      {"speed", "null"},
      {"mode", "\"Auto\""},
      {"mode", "0"},
      {"expert", "1"},
      {"expert", "\"false\""},
  };
  for (const auto& [key, value] : badValues) lines.push_back(LineWith(key, value));
  const std::string good = LineWith("", nullptr);
  lines.push_back(good.substr(0, good.size() / 2));  // torn by a crash
  lines.push_back(good.substr(0, good.size() - 1));
  std::string padded = good;
  padded.insert(1, kMaxHistoryLine, ' ');  // valid JSON, but no line we write is this long
  lines.push_back(padded);
  // Thousands of nested arrays that never close must be refused without exhausting the stack of a
  // parser that recurses once per bracket.
  lines.push_back(std::string(100000, '['));
  lines.push_back(std::string(4000, '['));
  lines.push_back("{\"time\":\"\xff\xfe\"}");

  // If the unchanged line did not parse, the refusals below would prove nothing about the single
  // change made in each.
  ASSERT_TRUE(ParseGameRecord(good));
  for (const std::string& line : lines) {
    EXPECT_FALSE(ParseGameRecord(line)) << line.substr(0, 200);
  }
}

// 199 of 200 is 99.5 %, which plain rounding would show as 100, but 100 is kept for records
// without a loss. Other halves go up, as 1 of 8, 12.5 %, gives 13, and no games at all give 0.
TEST(WinPercent, RoundsButKeepsTheEndsForCleanRecords) {
  const struct {
    int won, games, percent;
  } cases[] = {{0, 0, 0},  {0, 5, 0},      {5, 5, 100}, {1, 2, 50},  {2, 3, 67},
               {1, 8, 13}, {199, 200, 99}, {1, 200, 1}, {34, 50, 68}};
  for (const auto& c : cases) {
    EXPECT_EQ(WinPercent(c.won, c.games), c.percent) << c.won << "/" << c.games;
  }
}

TEST(Summarize, CountsTodayByTheLocalCalendarDate) {
  ScopedTimeZone zone("CET-1");  // 10:00 local is 09:00 UTC
  const sys_seconds now = At(2026y / 12 / 13, 9h);
  // The local day runs from 23:00 UTC on the 12th to 23:00 UTC on the 13th, so only the second and
  // fourth games are today's. The others still count for all time, even the one later than now.
  const std::vector<GameRecord> games = {
      Game(At(2026y / 12 / 12, 22h, 59min, 59s), true),  // 23:59:59 yesterday
      Game(At(2026y / 12 / 12, 23h), false),             // 00:00 today
      Game(At(2025y / 12 / 13, 8h), true),               // this date a year ago
      Game(At(2026y / 12 / 13, 8h, 59min), true),        // 09:59 today
      Game(At(2026y / 12 / 13, 23h), true),              // 00:00 tomorrow
  };
  const HistorySummary summary = Summarize(games, now);
  EXPECT_EQ(summary.todayWon, 1);
  EXPECT_EQ(summary.todayLost, 1);
  EXPECT_EQ(summary.allWon, 4);
  EXPECT_EQ(summary.allLost, 1);
  EXPECT_EQ(summary.recentGames, 5);
  EXPECT_EQ(summary.recentWon, 4);
}

TEST(Summarize, RecentFiguresLookAtTheLastFiftyGames) {
  ScopedTimeZone zone("UTC0");
  std::vector<GameRecord> games;
  // The ten lost games come first and fall outside the last fifty, so the recent rate is 1.0
  // although the all-time figure is 50 of 60.
  for (int i = 0; i < 60; ++i) games.push_back(Game(At(2026y / 1 / 1, hours(i)), i >= 10));
  const HistorySummary summary = Summarize(games, At(2026y / 12 / 13, 9h));
  EXPECT_EQ(summary.AllGames(), 60);
  EXPECT_EQ(summary.allWon, 50);
  EXPECT_EQ(summary.recentGames, kRecentGames);
  EXPECT_EQ(summary.recentWon, 50);
  EXPECT_DOUBLE_EQ(summary.RecentWinRate(), 1.0);
  EXPECT_EQ(summary.TodayGames(), 0);
  EXPECT_DOUBLE_EQ(Summarize({}, At(2026y / 12 / 13, 9h)).RecentWinRate(), 0.0);
}

// Abandoned deals are counted apart, today and all time, and left out of the
// games and of every rate, the recent one too.
TEST(Summarize, AbandonedDealsAreCountedApartFromTheGames) {
  ScopedTimeZone zone("UTC0");
  const sys_seconds now = At(2026y / 12 / 13, 18h);
  std::vector<GameRecord> games;
  // 60 finished games an hour apart, the last ten lost, each of the last 20
  // followed by an abandoned deal; the last 18 games today.
  for (int i = 0; i < 60; ++i) {
    // The last game ends at 17:00 and game 42 at midnight, so games 42 to 59 are today's: 8 won
    // and 10 lost. The last fifty finished games are 10 to 59, with 40 won. Had abandoned deals
    // taken up places among the fifty, only 30 finished games would fit, with 20 won.
    const sys_seconds at = now - hours(60 - i);
    games.push_back(Game(at, i < 50));
    if (i >= 40) {
      GameRecord abandoned = Game(at + 1min, false);
      abandoned.abandoned = true;
      games.push_back(abandoned);
    }
  }
  const HistorySummary summary = Summarize(games, now);
  EXPECT_EQ(summary.allWon, 50);
  EXPECT_EQ(summary.allLost, 10);
  EXPECT_EQ(summary.allAbandoned, 20);
  EXPECT_EQ(summary.AllGames(), 60);
  EXPECT_EQ(summary.recentGames, kRecentGames);
  EXPECT_EQ(summary.recentWon, 40);
  EXPECT_EQ(summary.todayWon, 8);
  EXPECT_EQ(summary.todayLost, 10);
  EXPECT_EQ(summary.todayAbandoned, 18);
}

TEST(HistoryReport, ReadsAsTheFiguresSay) {
  ScopedTimeZone zone("UTC0");
  const sys_seconds now = At(2026y / 12 / 13, 18h);
  // 60 games, every third one lost; the last five today.
  HistoryFile sixty;
  for (int i = 0; i < 60; ++i) {
    // Games end four hours apart up to now, so today's are at 2, 6, 10, 14 and 18 o'clock, and of
    // these only game 57 is lost. Among the last fifty, games 10 to 59, 16 numbers divide by
    // three, which leaves 34 won.
    sixty.games.push_back(Game(now - hours(59 - i) * 4, i % 3 != 0));
  }
  sixty.skippedLines = 2;
  HistoryFile three;
  for (int i = 0; i < 3; ++i) three.games.push_back(Game(At(2026y / 1 / 1, hours(i)), i != 1));
  HistoryFile damaged;
  damaged.skippedLines = 1;
  // Two deals abandoned, one of them today, one among the games only counted.
  HistoryFile abandoned = three;
  // One game won, none lost and one deal abandoned, known only as counts. They raise the all-time
  // figures to 4 games, while the recent line can cover just the 3 finished games that have
  // records.
  abandoned.earlier = {1, 0, 1};
  GameRecord today = Game(now - 1h, false);
  today.abandoned = true;
  abandoned.games.push_back(today);
  HistoryFile onlyAbandoned;
  onlyAbandoned.games.push_back(today);

  EXPECT_EQ(HistoryReport(sixty, now),
            "Today: 5 games, 4 won, 1 lost (80 %)\n"
            "All time: 60 games, 40 won, 20 lost (67 %)\n"
            "Last 50 games: 34 won (68 %)\n"
            "2 damaged lines skipped\n");
  // With all games among the recent ones, a line for the last games would repeat the all-time
  // figures, so the report leaves it out.
  EXPECT_EQ(HistoryReport(three, now),
            "Today: no games\n"
            "All time: 3 games, 2 won, 1 lost (67 %)\n");
  EXPECT_EQ(HistoryReport(abandoned, now),
            "Today: no games, 1 abandoned\n"
            "All time: 4 games, 3 won, 1 lost (75 %), 2 abandoned\n"
            "Last 3 games: 2 won (67 %)\n");
  EXPECT_EQ(HistoryReport(onlyAbandoned, now),
            "Today: no games, 1 abandoned\n"
            "All time: no games, 1 abandoned\n");
  EXPECT_EQ(HistoryReport({}, now), "No games recorded yet.\n");
  EXPECT_EQ(HistoryReport(damaged, now), "No games recorded yet.\n1 damaged line skipped\n");
}

}  // namespace
}  // namespace tallowin
