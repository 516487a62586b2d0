#pragma once

#include <chrono>
#include <string>

#include "base/bitmap.h"
#include "games/aisleriot/aisleriot_board.h"
#include "games/aisleriot/card_theme.h"
#include "games/live_deal.h"
#include "games/reading.h"

namespace tallowin {

// Turns captures of Aisleriot's Triple Peaks window into readings the engine
// plays from: the game table (no wild card; the stock draws while it holds
// cards), with the cards recorded from reading to reading as on the practice
// table. A fresh deal (every back in place, ten cards face up, one card on
// the waste) starts a new board.
class AisleriotReader {
 public:
  // The theme Aisleriot's settings name, followed when they change.
  AisleriotReader();
  // Always this theme file.
  explicit AisleriotReader(const std::string& themePath);

  bool ThemeLoaded() const { return theme_.Loaded(); }
  const std::string& ThemePath() const { return themePath_; }

  // A reading of the capture; not located when it shows no board.
  Reading Read(const Bitmap& window);
  const AisleriotTable& Table() const { return table_; }
  const LiveDeal& Live() const { return live_; }
  // How many cards of the last capture showed a face the reader was not
  // sure of (that reading then names no card).
  int Unsure() const { return unsure_; }

 private:
  // Looks whether the settings file changed since it was last read (its
  // time, size or presence) and loads the theme it now names.
  void FollowSettings();
  // Aisleriot keeps a theme chosen from its menu to itself until it quits:
  // when the capture shows none of the theme's cards, the installed theme
  // whose cards it shows is taken instead. True when one was found.
  bool FindShownTheme(const Bitmap& window);

  std::string themePath_;
  CardTheme theme_;
  bool followSettings_ = false;
  bool resolved_ = false;
  bool searched_ = false;
  std::chrono::steady_clock::time_point lastSearch_;
  static constexpr std::chrono::seconds kSearchEvery{10};
  std::string settingsFile_;
  struct Stamp {
    bool exists = false;
    long long seconds = 0, nanoseconds = 0, size = 0;
    bool operator==(const Stamp&) const = default;
  } stamp_;
  AisleriotTable table_;
  LiveDeal live_;
  int unsure_ = 0;
};

// Whether the table shows a deal not yet played: all 18 backs and the ten
// front cards in place.
bool FreshDeal(const AisleriotTable& table);

}  // namespace tallowin
