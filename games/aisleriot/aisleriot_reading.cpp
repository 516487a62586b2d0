#include "games/aisleriot/aisleriot_reading.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/tableau.h"

namespace tallowin {

AisleriotReader::AisleriotReader()
    : followSettings_(true), settingsFile_(AisleriotConfigHome() + "/gnome-games/aisleriot") {
  FollowSettings();
}

AisleriotReader::AisleriotReader(const std::string& themePath) : themePath_(themePath) {
  theme_.Load(themePath);
}

void AisleriotReader::FollowSettings() {
  struct stat info {};
  Stamp now;
  if (stat(settingsFile_.c_str(), &info) == 0)
    now = {true, static_cast<long long>(info.st_mtim.tv_sec),
           static_cast<long long>(info.st_mtim.tv_nsec), static_cast<long long>(info.st_size)};
  if (resolved_ && now == stamp_) return;
  resolved_ = true;
  stamp_ = now;
  const std::string path =
      AisleriotThemePath(AisleriotThemeSetting(AisleriotConfigHome()), AisleriotThemeFolders());
  if (path == themePath_ && theme_.Loaded()) return;
  themePath_ = path;
  theme_.Load(path);
}

bool FreshDeal(const AisleriotTable& table) {
  return ShowsFreshDeal(table);
}

bool AisleriotReader::FindShownTheme(const Bitmap& window) {
  // Once in a while, and never for a board that is not there: loading every
  // theme takes a second or two.
  const auto now = std::chrono::steady_clock::now();
  if (searched_ && now - lastSearch_ < kSearchEvery) return false;
  if (!FindLayout(window).Valid()) return false;
  searched_ = true;
  lastSearch_ = now;
  std::vector<std::string> files;
  for (const std::string& folder : AisleriotThemeFolders()) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      const std::string path = entry.path().string();
      if (path.size() > 5 && path.compare(path.size() - 5, 5, ".svgz") == 0) files.push_back(path);
    }
  }
  std::sort(files.begin(), files.end());
  for (const std::string& path : files) {
    if (path == themePath_) continue;
    CardTheme candidate;
    if (!candidate.Load(path) || !ShowsBackOf(window, candidate)) continue;
    AisleriotTable table;
    if (!ReadAisleriotTable(window, candidate, table) || !AnyCardRead(table) || table.unsure > 0)
      continue;
    theme_ = std::move(candidate);
    themePath_ = path;
    return true;
  }
  return false;
}

Reading AisleriotReader::Read(const Bitmap& window) {
  if (followSettings_) FollowSettings();
  // A card not sure of is not to be played from: the table then reads as one
  // with no card, as when no card is read at all, and the game says why.
  bool read = ReadAisleriotTable(window, theme_, table_) && AnyCardRead(table_);
  if (followSettings_ && !read && FindShownTheme(window))
    read = ReadAisleriotTable(window, theme_, table_) && AnyCardRead(table_);
  unsure_ = read ? table_.unsure : 0;
  if (!read || table_.unsure > 0) {
    Reading reading = live_.AsRecorded();
    reading.fresh = true;
    const AisleriotLayout layout = FindLayout(window);
    if (layout.Valid()) {
      // The board shows, its cards cannot be read: a table with no card on it
      // as far as anyone can tell, and nothing to click.
      reading.screen = ScreenKind::kGameTable;
      reading.origin = {layout.board.left, layout.board.top};
      reading.tableArea = layout.board;
      reading.points = {kNoPoint, kNoPoint, kNoPoint};
      ClearVisible(reading.board);
      ClearPivot(reading.board);
    }
    return reading;
  }
  return live_.Record(table_, table_.layout.board, FreshDeal(table_));
}

}  // namespace tallowin
