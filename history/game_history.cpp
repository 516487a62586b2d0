#include "history/game_history.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "base/file_read.h"
#include "base/file_write.h"
#include "base/unique_fd.h"
#include "platform/user_folders.h"

namespace tallowin {

namespace {

using std::chrono::system_clock;
using Json = nlohmann::json;

std::optional<std::tm> LocalTime(system_clock::time_point time) {
  const std::int64_t seconds =
      std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count();
  const auto moment = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (::localtime_r(&moment, &local) == nullptr) return std::nullopt;
  return local;
}

// "2026-12-13T16:20:31+01:00", or empty when the time has no such form (a
// year outside 0..9999). An offset that is not whole minutes (the old local
// mean times) cannot be written in this form: such times are written in UTC.
std::string FormatTime(system_clock::time_point time) {
  std::optional<std::tm> local = LocalTime(time);
  if (!local) return {};
  long offset = local->tm_gmtoff;
  if (offset % 60 != 0 || offset <= -86400 || offset >= 86400) {
    const auto moment = static_cast<std::time_t>(
        std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count());
    if (::gmtime_r(&moment, &*local) == nullptr) return {};
    offset = 0;
  }
  const long year = local->tm_year + 1900L;
  if (year < 0 || year > 9999) return {};
  const int minutes = static_cast<int>((offset < 0 ? -offset : offset) / 60);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d",
                static_cast<int>(year), local->tm_mon + 1, local->tm_mday, local->tm_hour,
                local->tm_min, local->tm_sec, offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return text;
}

// The digits text[at, at + count) as a number; -1 when any is not a digit.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// The inverse of FormatTime; "Z" is read as +00:00 too.
std::optional<system_clock::time_point> ParseTime(std::string_view text) {
  using namespace std::chrono;
  if (text.size() != 25 && !(text.size() == 20 && text[19] == 'Z')) return std::nullopt;
  if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
    return std::nullopt;
  const int y = Digits(text, 0, 4), mo = Digits(text, 5, 2), d = Digits(text, 8, 2);
  const int h = Digits(text, 11, 2), mi = Digits(text, 14, 2), s = Digits(text, 17, 2);
  if (y < 0 || mo < 0 || d < 0 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
    return std::nullopt;
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)},
                            day{static_cast<unsigned>(d)}};
  if (!date.ok()) return std::nullopt;
  int offset = 0;
  if (text.size() == 25) {
    if ((text[19] != '+' && text[19] != '-') || text[22] != ':') return std::nullopt;
    const int oh = Digits(text, 20, 2), om = Digits(text, 23, 2);
    if (oh < 0 || oh > 23 || om < 0 || om > 59) return std::nullopt;
    offset = (text[19] == '-' ? -1 : 1) * (oh * 3600 + om * 60);
  }
  const sys_seconds utc = sys_days(date) + hours(h) + minutes(mi) + seconds(s) - seconds(offset);
  // The clock counts nanoseconds in 64 bits: years 1678 to 2261.
  if (utc < ceil<seconds>(system_clock::time_point::min()) ||
      utc > floor<seconds>(system_clock::time_point::max())) {
    return std::nullopt;
  }
  return time_point_cast<system_clock::duration>(utc);
}

// The integer at `key` when it is one within [low, high].
std::optional<std::int64_t> IntegerAt(const Json& object, const char* key, std::int64_t low,
                                      std::int64_t high) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  // A large unsigned number would wrap when read as signed.
  if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(high))
    return std::nullopt;
  const auto value = it->get<std::int64_t>();
  if (value < low || value > high) return std::nullopt;
  return value;
}

// The string at `key` when it is `first` (true) or `second` (false).
std::optional<bool> WordAt(const Json& object, const char* key, const char* first,
                           const char* second) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  const auto& word = it->get_ref<const std::string&>();
  if (word == first) return true;
  if (word == second) return false;
  return std::nullopt;
}

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

std::string Games(std::int64_t count) {
  return std::to_string(count) + (count == 1 ? " game" : " games");
}

std::string Reason(int error) {
  return std::strerror(error);
}

// The history's lines as a file is read a block at a time. The last
// kKeptHistoryGames games are kept in a ring; older ones are only counted.
class HistoryLines {
 public:
  explicit HistoryLines(HistoryFile& history) : history_(history) {}

  // The next bytes of the file.
  void Take(std::string_view bytes) {
    while (!bytes.empty()) {
      const std::size_t newline = bytes.find('\n');
      Collect(bytes.substr(0, newline));
      if (newline == std::string_view::npos) return;
      bytes.remove_prefix(newline + 1);
      EndLine();
    }
  }

  // The end of the file: a last line without its newline counts too.
  void Finish() {
    if (overlong_ || !line_.empty()) EndLine();
    std::vector<GameRecord>& games = history_.games;
    std::rotate(games.begin(), games.begin() + static_cast<std::ptrdiff_t>(oldest_), games.end());
    oldest_ = 0;
  }

 private:
  // A line longer than any record is not kept: only whether it is blank.
  void Collect(std::string_view piece) {
    if (!overlong_ && line_.size() + piece.size() > kMaxHistoryLine) {
      overlong_ = true;
      overlongBlank_ = IsBlank(line_);
      line_.clear();
    }
    if (overlong_) {
      overlongBlank_ = overlongBlank_ && IsBlank(piece);
    } else {
      line_.append(piece);
    }
  }

  void EndLine() {
    if (overlong_) {
      if (!overlongBlank_) ++history_.skippedLines;
    } else if (!IsBlank(line_)) {
      if (const std::optional<GameRecord> record = ParseGameRecord(line_)) {
        Keep(*record);
      } else {
        ++history_.skippedLines;
      }
    }
    line_.clear();
    overlong_ = false;
  }

  void Keep(const GameRecord& record) {
    std::vector<GameRecord>& games = history_.games;
    if (games.size() < kKeptHistoryGames) {
      games.push_back(record);
      return;
    }
    Count(games[oldest_]);
    games[oldest_] = record;
    oldest_ = (oldest_ + 1) % games.size();
  }

  // An earlier game: into the tally, and into its date's when that date is
  // among the latest kEarlierDays dates seen (a date that is not never comes
  // back in: the dates kept only grow).
  void Count(const GameRecord& game) {
    history_.earlier.Add(game);
    const std::optional<std::tm> local = LocalTime(game.finished);
    if (!local) return;
    std::vector<DayTally>& days = history_.earlierDays;
    const auto key = [](int year, int yearDay) { return std::pair(year, yearDay); };
    const auto day = key(local->tm_year, local->tm_yday);
    auto found = std::find_if(days.begin(), days.end(),
                              [&](const DayTally& d) { return key(d.year, d.yearDay) == day; });
    if (found == days.end()) {
      if (days.size() < kEarlierDays) {
        found = days.insert(days.end(), DayTally{local->tm_year, local->tm_yday, {}});
      } else {
        const auto first =
            std::min_element(days.begin(), days.end(), [&](const auto& a, const auto& b) {
              return key(a.year, a.yearDay) < key(b.year, b.yearDay);
            });
        if (key(first->year, first->yearDay) > day) return;
        *first = DayTally{local->tm_year, local->tm_yday, {}};
        found = first;
      }
    }
    found->games.Add(game);
  }

  HistoryFile& history_;
  std::string line_;
  bool overlong_ = false;
  bool overlongBlank_ = true;
  std::size_t oldest_ = 0;  // where the oldest kept game is, once the ring is full
};

}  // namespace

// A game's name: a short word of small letters.
constexpr std::size_t kMaxGameName = 20;

std::string DefaultHistoryPath() {
  const std::string folder = UserStateFolder();
  return folder.empty() ? std::string() : folder + "/history.jsonl";
}

std::string FormatGameRecord(const GameRecord& record) {
  nlohmann::ordered_json line;
  line["time"] = FormatTime(record.finished);
  line["result"] = record.abandoned ? "abandoned" : record.won ? "won" : "lost";
  line["cardsLeft"] = record.cardsLeft;
  line["clicks"] = record.clicks;
  // Only when there were any: the lines of a clean game stay as they were.
  if (record.pressesElsewhere > 0) line["pressesElsewhere"] = record.pressesElsewhere;
  line["seconds"] = std::chrono::floor<std::chrono::seconds>(record.length).count();
  line["speed"] = record.speed;
  line["mode"] = record.mode == GameMode::kAuto ? "auto" : "manual";
  line["expert"] = record.expert;
  line["game"] = record.game;
  return line.dump() + "\n";
}

std::optional<GameRecord> ParseGameRecord(std::string_view line) {
  if (line.size() > kMaxHistoryLine) return std::nullopt;
  try {
    const Json object = Json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (!object.is_object()) return std::nullopt;  // also a discarded (bad) parse
    const auto time = object.find("time");
    if (time == object.end() || !time->is_string()) return std::nullopt;
    const auto finished = ParseTime(time->get_ref<const std::string&>());
    // "abandoned" came later than the other two words.
    const auto result = object.find("result");
    const bool abandoned = result != object.end() && result->is_string() &&
                           result->get_ref<const std::string&>() == "abandoned";
    const auto won =
        abandoned ? std::optional<bool>(false) : WordAt(object, "result", "won", "lost");
    const auto cardsLeft = IntegerAt(object, "cardsLeft", 0, 28);
    const auto clicks = IntegerAt(object, "clicks", 0, std::numeric_limits<int>::max());
    // Any count of seconds that fits in milliseconds.
    const auto seconds =
        IntegerAt(object, "seconds", 0, std::numeric_limits<std::int64_t>::max() / 1000);
    const auto speed = IntegerAt(object, "speed", 0, 10);
    const auto automatic = WordAt(object, "mode", "auto", "manual");
    const auto expert = object.find("expert");
    if (!finished || !won || !cardsLeft || !clicks || !seconds || !speed || !automatic ||
        expert == object.end() || !expert->is_boolean()) {
      return std::nullopt;
    }
    GameRecord record;
    record.finished = *finished;
    record.won = *won;
    record.abandoned = abandoned;
    record.cardsLeft = static_cast<int>(*cardsLeft);
    record.clicks = static_cast<int>(*clicks);
    if (object.contains("pressesElsewhere")) {
      const auto elsewhere =
          IntegerAt(object, "pressesElsewhere", 0, std::numeric_limits<int>::max());
      if (!elsewhere) return std::nullopt;
      record.pressesElsewhere = static_cast<int>(*elsewhere);
    }
    record.length = std::chrono::seconds(*seconds);
    record.speed = static_cast<int>(*speed);
    record.mode = *automatic ? GameMode::kAuto : GameMode::kManual;
    record.expert = expert->get<bool>();
    // Records from before games had names are the table's.
    const auto game = object.find("game");
    if (game != object.end()) {
      if (!game->is_string()) return std::nullopt;
      const std::string& name = game->get_ref<const std::string&>();
      if (name.empty() || name.size() > kMaxGameName ||
          name.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos)
        return std::nullopt;
      record.game = name;
    }
    return record;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

FileWriteResult AppendGameRecord(const std::string& path, const GameRecord& record) {
  if (path.empty())
    return FileWriteResult::Failure(ENOENT, "no file named for the record of games");
  if (path.back() == '/') return FileWriteResult::Failure(EISDIR, path + " is a folder name");
  std::string line = FormatGameRecord(record);
  if (!ParseGameRecord(line)) {
    return FileWriteResult::Failure(EINVAL, "the game's record holds a value out of range");
  }
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    const std::string folder = path.substr(0, slash);
    if (!MakeFolders(folder)) {
      const int error = errno == EEXIST || errno == 0 ? ENOTDIR : errno;
      return FileWriteResult::Failure(error,
                                      "cannot make the folder " + folder + ": " + Reason(error));
    }
  }

  // Read and write: the last byte tells whether the file ends in a torn line.
  // Non-blocking so that a FIFO cannot hold the game loop; it is refused below.
  const UniqueFd file(
      ::open(path.c_str(),
             O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600));
  if (!file.valid()) {
    const int error = errno;
    if (error == ELOOP) return FileWriteResult::Failure(error, path + " is a symbolic link");
    return FileWriteResult::Failure(error, "cannot open " + path + ": " + Reason(error));
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) {
    const int error = errno;
    return FileWriteResult::Failure(error, "cannot open " + path + ": " + Reason(error));
  }
  if (!S_ISREG(info.st_mode)) {
    return FileWriteResult::Failure(EINVAL, path + " is not a regular file");
  }
  if (info.st_size > 0) {
    char last = 0;
    const ssize_t got = ::pread(file.get(), &last, 1, info.st_size - 1);
    if (got != 1) {
      const int error = got < 0 ? errno : EIO;
      return FileWriteResult::Failure(error, "cannot read " + path + ": " + Reason(error));
    }
    if (last != '\n') line.insert(line.begin(), '\n');
  }
  return AppendSynced(file.get(), line, path);
}

HistoryFile LoadHistory(const std::string& path) {
  HistoryFile history;
  const UniqueFd file(
      ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!file.valid()) {
    if (errno == ELOOP) {
      history.error = "is a symbolic link";
    } else if (errno != ENOENT) {
      history.error = std::strerror(errno);
    }
    return history;
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) {
    history.error = std::strerror(errno);
    return history;
  }
  if (!S_ISREG(info.st_mode)) {
    history.error = "not a regular file";
    return history;
  }

  // The whole file, a block at a time: memory stays the same however long it is.
  HistoryLines lines(history);
  const int error = ReadBlocks(file.get(), [&](std::string_view block) { lines.Take(block); });
  if (error != 0) {
    history = HistoryFile();
    history.error = std::strerror(error);
    return history;
  }
  lines.Finish();
  return history;
}

HistorySummary Summarize(const std::vector<GameRecord>& games, system_clock::time_point now) {
  HistorySummary summary;
  const std::optional<std::tm> today = LocalTime(now);
  for (const GameRecord& game : games) {
    std::int64_t& all = game.abandoned ? summary.allAbandoned
                        : game.won     ? summary.allWon
                                       : summary.allLost;
    all += 1;
    const std::optional<std::tm> day = LocalTime(game.finished);
    if (today && day && day->tm_year == today->tm_year && day->tm_yday == today->tm_yday) {
      std::int64_t& ofToday = game.abandoned ? summary.todayAbandoned
                              : game.won     ? summary.todayWon
                                             : summary.todayLost;
      ofToday += 1;
    }
  }
  // The recent games are the last finished ones: an abandoned deal has no
  // place in a win rate.
  for (auto game = games.rbegin(); game != games.rend() && summary.recentGames < kRecentGames;
       ++game) {
    if (game->abandoned) continue;
    ++summary.recentGames;
    summary.recentWon += game->won ? 1 : 0;
  }
  return summary;
}

HistorySummary SummarizeHistory(const HistoryFile& history, system_clock::time_point now) {
  HistorySummary summary = Summarize(history.games, now);
  summary.allWon += history.earlier.won;
  summary.allLost += history.earlier.lost;
  summary.allAbandoned += history.earlier.abandoned;
  if (const std::optional<std::tm> today = LocalTime(now)) {
    for (const DayTally& day : history.earlierDays) {
      if (day.year == today->tm_year && day.yearDay == today->tm_yday) {
        summary.todayWon += day.games.won;
        summary.todayLost += day.games.lost;
        summary.todayAbandoned += day.games.abandoned;
      }
    }
  }
  return summary;
}

int WinPercent(std::int64_t won, std::int64_t games) {
  if (games <= 0) return 0;
  const auto percent = static_cast<int>((won * 200 + games) / (2 * games));
  if (won > 0 && won < games) return std::clamp(percent, 1, 99);
  return percent;
}

std::string HistoryReport(const HistoryFile& history, system_clock::time_point now) {
  const HistorySummary summary = SummarizeHistory(history, now);
  std::string text;
  // Abandoned deals are named only when there are any, and never count in a
  // rate.
  const auto tally = [](std::int64_t won, std::int64_t lost, std::int64_t abandoned) {
    std::string line = won + lost == 0 ? std::string("no games")
                                       : Games(won + lost) + ", " + std::to_string(won) + " won, " +
                                             std::to_string(lost) + " lost (" +
                                             std::to_string(WinPercent(won, won + lost)) + " %)";
    if (abandoned > 0) line += ", " + std::to_string(abandoned) + " abandoned";
    return line + "\n";
  };
  if (summary.AllGames() == 0 && summary.allAbandoned == 0) {
    text = "No games recorded yet.\n";
  } else {
    text += "Today: " + tally(summary.todayWon, summary.todayLost, summary.todayAbandoned);
    text += "All time: " + tally(summary.allWon, summary.allLost, summary.allAbandoned);
    // With fewer games the last ones are all of them, as the line above says.
    if (summary.AllGames() > summary.recentGames) {
      text += "Last " + Games(summary.recentGames) + ": " + std::to_string(summary.recentWon) +
              " won (" + std::to_string(WinPercent(summary.recentWon, summary.recentGames)) +
              " %)\n";
    }
  }
  if (history.skippedLines > 0) {
    text += std::to_string(history.skippedLines) +
            (history.skippedLines == 1 ? " damaged line skipped\n" : " damaged lines skipped\n");
  }
  return text;
}

}  // namespace tallowin
