#pragma once

#include <atomic>
#include <cstdint>

#include "engine/board_state.h"
#include "engine/card.h"
#include "engine/move.h"

namespace tallowin {

// The play rules handed to the search as a value: from the user's settings
// the three wild-card rules (use a wild card to reach a streak of 10, to win,
// for badges) and expert play, which decides by weighing the unseen cards
// and plays the wild card when that wins most often; from the game, whether
// a king and an ace are one apart (a rule no picture of the table shows).
struct SearchRules {
  bool streak = true;
  bool win = true;
  bool wildbadge = false;
  bool expert = false;
  bool wrap = true;
  friend bool operator==(const SearchRules&, const SearchRules&) = default;
};

// Everything one search reads and what searches keep from one to the next.
// The move request fills the inputs while no search runs; the search worker
// reads them, and only it touches the last waste top. Trivially destructible
// apart from the atomic, so it may be read until its owner is destroyed.
struct SearchContext {
  // Inputs, copied in by the move request.
  BoardState state;
  SearchRules rules;

  // Tableau cards played since the last draw. Written by the search and reset
  // by the engine when a new deal shows, so it is atomic.
  std::atomic<int> StreakCount{0};
  // The waste top seen by the previous search.
  Card lastPivot;
};

// Scores every run of plays that the visible cards of `board` allow after
// `pivot` (the waste top), and records the first play of the best run in
// `card` (its index on the board) and its length in `length` (both written
// only when a better run is found). `wrap`: a king and an ace are one apart.
// Returns the number of plays explored.
std::int64_t ExploreCards(const CardBoard& board, Card pivot, int& card, int& length, bool wrap);

struct SearchOutcome {
  Move move;                  // the next move; kNone for nothing to do
  std::int64_t explored = 0;  // plays explored by the first Explore
};

// The move of a card of `board` (its index), by the tableau slot it shows at;
// no move for a card at no slot.
Move CardMove(const CardBoard& board, int index);

// The next move for the context's position: the first play of the best run,
// else the wild card or a draw (which ends the deal once the stock is spent).
// Keeps the streak count and the last waste top in the context.
SearchOutcome RunSearch(SearchContext& context);
inline Move Search(SearchContext& context) {
  return RunSearch(context).move;
}

}  // namespace tallowin
