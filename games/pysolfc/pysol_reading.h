#pragma once

#include <array>
#include <cstdint>

#include "base/bitmap.h"
#include "engine/tableau.h"
#include "games/live_deal.h"
#include "games/pysolfc/pysol_board.h"
#include "games/pysolfc/pysol_cardset.h"
#include "games/reading.h"

namespace tallowin {

// Turns captures of PySolFC's Three Peaks window into readings the engine
// plays from: the game table (no wild card; the stock draws while it holds
// cards), the cards recorded from reading to reading as on the practice
// table. A fresh deal (every back in place, ten cards face up) starts a new
// board.
class PysolReader {
 public:
  // The set PySolFC shows for the user running this program.
  PysolReader();
  PysolReader(const std::string& cardsetFolder, const std::string& back);

  bool CardsetLoaded() const { return cards_.Loaded(); }
  // The name of the set PySolFC shows, found or not.
  const std::string& SetName() const { return setName_; }
  // A reading of the capture; not located when it shows no board.
  Reading Read(const Bitmap& window);
  const PysolTable& Table() const { return table_; }
  const LiveDeal& Live() const { return live_; }

 private:
  // Counts the table's undrawn slots from what this deal showed before.
  void NoteSlots();

  PysolCardset cards_;
  CountDigits digits_;
  std::string setName_;
  PysolTable table_;
  LiveDeal live_;
  // By slot (engine/tableau.h): seen face down in this deal; the card seen
  // face up there (-1 for none: suit * 13 + rank - 1, suits C D H S).
  std::array<bool, kTableauSlots> backSeen_{};
  std::array<int, kTableauSlots> faceSeen_{};
  std::uint64_t wasteSeen_ = 0;  // the cards seen on the waste, by the same index
};

// Whether the table shows a deal not yet played: all 18 backs and the ten
// front cards in place, the stock full.
bool FreshDeal(const PysolTable& table);

// Whether the deal shown can go no further: the stock is spent and no card
// showing is one above or below the waste top (kings and aces wrap), with
// every card showing read for sure and some tableau card left.
bool NoMoveLeft(const PysolTable& table);

// Whether the capture showed a card of the tableau, face up or down.
bool ShowsCards(const PysolTable& table);

}  // namespace tallowin
