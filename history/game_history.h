#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_write.h"
#include "history/game_record.h"

namespace tallowin {

// The record of games played is a JSON Lines file, one finished or abandoned
// game a line, appended to as games are counted and never rewritten:
//   {"time":"2026-12-13T16:20:31+01:00","result":"won","cardsLeft":0,"clicks":41,
//    "seconds":95,"speed":2,"mode":"auto","expert":false}
// The result is "won", "lost" or "abandoned".

// UserStateFolder() + "/history.jsonl"; empty when there is no such folder.
std::string DefaultHistoryPath();

// One line for the file, newline included. The time is local time with its
// UTC offset and the length whole seconds, both rounded down.
std::string FormatGameRecord(const GameRecord& record);

// The record of one line (with or without its newline); nullopt for anything
// that is not a line FormatGameRecord could have written: bad JSON, a key
// missing or of another type, a value out of range (cardsLeft 0..28, clicks
// and seconds >= 0, speed 0..10), an unknown result or mode word, a line
// longer than kMaxHistoryLine. Keys of later versions are ignored.
inline constexpr std::size_t kMaxHistoryLine = 4096;
std::optional<GameRecord> ParseGameRecord(std::string_view line);

// Appends the record's line to the file at `path`, making its folders (mode
// 0700) and the file (mode 0600) when missing. The line goes out in one
// write and is synced before this returns. A line left without its newline
// by an earlier crash stays a line of its own (the new line starts with a
// newline). Only a regular file is written: a link, FIFO or anything else at
// `path` is left alone. Fails on any of these, and for a record whose line
// would not read back, with a message that names the file and the reason
// ("cannot write /home/me/.local/state/tallowin/history.jsonl: No space left
// on device").
FileWriteResult AppendGameRecord(const std::string& path, const GameRecord& record);

// The games of the same local calendar date (tm_year and tm_yday of
// localtime).
struct DayTally {
  int year = 0;
  int yearDay = 0;
  GameTally games;
};

// The record of games as read: every game of the file is counted, and the
// last kKeptHistoryGames are kept whole for the recent figures and the chart,
// so that memory stays bounded however long the file grows.
inline constexpr std::size_t kKeptHistoryGames = 1000;
inline constexpr std::size_t kEarlierDays = 4;
struct HistoryFile {
  std::vector<GameRecord> games;  // the last games, oldest first
  GameTally earlier;              // the games before them, only counted
  // The earlier games of the kEarlierDays latest dates among them, for
  // today's figures (with games in time order, today is among them).
  std::vector<DayTally> earlierDays;
  std::int64_t skippedLines = 0;  // lines that did not read as a record (torn or damaged)
  std::string error;              // why the file could not be read; empty when read or missing

  // The finished games, kept or only counted; abandoned deals are not games.
  std::int64_t GameCount() const {
    return earlier.Games() + std::count_if(games.begin(), games.end(),
                                           [](const GameRecord& game) { return !game.abandoned; });
  }
};

// Reads the whole file at `path`, a block at a time: a missing file is an
// empty history; blank lines are ignored. Only a regular file is read (not
// through a link), without blocking on a FIFO or device.
HistoryFile LoadHistory(const std::string& path);

// The recent games: the figures and the chart look at the last this many.
inline constexpr int kRecentGames = 50;

// The games are the finished ones (won or lost); abandoned deals are counted
// apart and left out of every rate.
struct HistorySummary {
  std::int64_t todayWon = 0;  // games finished on the local calendar date of `now`
  std::int64_t todayLost = 0;
  std::int64_t todayAbandoned = 0;
  std::int64_t allWon = 0;
  std::int64_t allLost = 0;
  std::int64_t allAbandoned = 0;
  int recentGames = 0;  // the last kRecentGames finished games, or all of them when fewer
  int recentWon = 0;

  std::int64_t TodayGames() const { return todayWon + todayLost; }
  std::int64_t AllGames() const { return allWon + allLost; }
  // 0..1, and 0 when there are no games.
  double RecentWinRate() const {
    return recentGames == 0 ? 0.0 : static_cast<double>(recentWon) / recentGames;
  }
};

HistorySummary Summarize(const std::vector<GameRecord>& games,
                         std::chrono::system_clock::time_point now);
// The same for a whole file: its kept games and the earlier ones it counted.
HistorySummary SummarizeHistory(const HistoryFile& history,
                                std::chrono::system_clock::time_point now);

// The text of `tallowin-play --history`, a few lines each ending in a newline:
//   Today: 5 games, 3 won, 2 lost (60 %)
//   All time: 120 games, 78 won, 42 lost (65 %), 2 abandoned
//   Last 50 games: 34 won (68 %)
// ("no games" for a day without finished games; the abandoned deals only
// when there are any) then "N damaged lines skipped" when there were any. An
// empty history reads "No games recorded yet."
std::string HistoryReport(const HistoryFile& history, std::chrono::system_clock::time_point now);

// A share as a whole percentage, rounded to nearest, but never 0 or 100 when
// some games went the other way.
int WinPercent(std::int64_t won, std::int64_t games);

}  // namespace tallowin
