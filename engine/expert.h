#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/card.h"
#include "engine/expert_table.h"
#include "engine/search.h"

namespace tallowin {

// Expert play: a decision that weighs the cards it cannot see. It deals the
// unseen cards at random into the face-down slots and the stock many times,
// plays every candidate move on each of these samples and finishes them with
// a quick player that looks only at face-up cards, and takes the move that
// wins the most samples. The samples are shared by all candidates, so the
// comparison is not swayed by one lucky deal.

// What the reader's records tell of the table, and nothing more.
struct ExpertView {
  std::array<std::uint8_t, kTableauSlots> rank{};  // face-up slots only
  std::array<int, kTableauSlots> card{};           // board indexes of face-up slots
  std::uint32_t faceUp = 0;
  std::uint32_t faceDown = 0;        // slots a card still covers, by the tableau's geometry
  std::vector<std::uint8_t> unseen;  // ranks of the cards never read
  int stockLeft = 0;
  int waste = Table::kWildWaste;  // rank of the waste top, kWildWaste for the wild card
  int wilds = 0;
  bool stockDraws = false;  // the stock still draws (else it is spent)
  bool wrap = true;         // a king and an ace are one apart
};

// Reads the view from a position's card records, `wrap` the game's rule for
// king and ace; nothing when they do not fit together (no waste top read, a
// card at a place the tableau does not have, more face-down slots than
// unseen cards, a stock neither drawing nor spent).
std::optional<ExpertView> ReadExpertView(const BoardState& state, bool wrap = true);

struct ExpertChoice {
  int move = kNoMove;  // a slot, kDrawMove, kWildMove or kNoMove
  int samples = 0;     // samples each candidate was played out on
  int candidates = 0;
};

// The expert's move for a view. The samples come from a generator seeded with
// the view itself, so one view always gets the same answer.
ExpertChoice DecideExpert(const ExpertView& view);

// The expert's counterpart of RunSearch: the move for the context's
// position, keeping the streak count and the last waste top the same
// way. Positions the view cannot describe go to RunSearch.
struct ExpertOutcome {
  Move move;
  int samples = 0;
};
ExpertOutcome RunExpert(SearchContext& context);

// RunExpert when the context's rules ask for expert play, else RunSearch.
Move DecideMove(SearchContext& context);

}  // namespace tallowin
