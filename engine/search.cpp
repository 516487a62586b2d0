#include "engine/search.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/branch_score.h"
#include "engine/tableau.h"

namespace tallowin {

namespace {

using Mask = std::uint64_t;
static_assert(kDeckSize <= 64, "a board must fit in one mask");

constexpr Mask Bit(int i) {
  return Mask{1} << i;
}

// The wild card as a pivot of its own: on no board.
Card WildCard() {
  Card wild;
  wild.rank = kWildRank;
  wild.suit = kWildSuit;
  wild.visible = true;
  wild.seen = true;
  return wild;
}

// The board boiled down to what a run of plays can change. A play never
// reveals a card, so the visible, pivot and moved (row and column set to -1)
// flags are the whole state; everything else is precomputed per card.
struct Flags {
  Mask visible;
  Mask pivot;
  Mask moved;
};

struct Layout {
  int row[kDeckSize];
  int follow[kDeckSize];       // unplaced cards adjacent to the card's rank
  Mask same[kDeckSize];        // cards sharing the card's rank and suit
  Mask candidates[kDeckSize];  // cards playable onto this card
  Mask uncover[kDeckSize][2];  // slots that must all be empty for +1
  bool uncoverUsed[kDeckSize][2];
};

// One outermost Explore: the tables of its board, the scores and the path of
// the branch being explored.
struct Walk {
  Layout layout;
  BranchScore score;
  int path[kDeckSize + 1] = {};  // card indexes
};

// Masks of the board by rank and by tableau slot, built in one pass, so that
// the per-card tables below cost a few lookups each. Ranks and slots outside
// the tables (never produced by the deck or the board reader) are looked up
// the slow way, so that any board gives the same answers as the plain search.
class BoardIndex {
 public:
  BoardIndex(const CardBoard& board, bool wrap) : board_(board), wrap_(wrap) {
    for (int i = 0; i < board.size(); ++i) {
      const Card& card = board[i];
      if (InRankTable(card.rank)) {
        byRank_[card.rank] |= Bit(i);
        unplaced_[card.rank] += !card.placed;
      } else {
        oddRank_ |= Bit(i);
      }
      if (InSlotTable(card.row, card.col)) bySlot_[card.row][card.col] |= Bit(i);
    }
  }

  // Cards that may be played onto a card of rank `pivotRank`.
  Mask CandidatesAfter(int pivotRank) const {
    if (pivotRank == 0) return 0;
    Mask mask = 0;
    if (pivotRank == kWildRank) {
      for (int r = 1; r < kRankTable; ++r) {
        if (r != kWildRank) mask |= byRank_[r];
      }
    } else if (InRankTable(pivotRank)) {
      for (int r : Neighbours(pivotRank)) {
        if (r >= 1 && r < kRankTable) mask |= byRank_[r];
      }
    } else {
      return Slowly([this, pivotRank](const Card& c) { return Playable(c.rank, pivotRank); });
    }
    for (Mask odd = oddRank_; odd != 0; odd &= odd - 1) {
      const int i = std::countr_zero(odd);
      if (Playable(board_[i].rank, pivotRank)) mask |= Bit(i);
    }
    return mask;
  }

  // Cards whose placed flag is clear and whose rank is adjacent to `rank`.
  int UnplacedNeighbours(int rank) const {
    if (!InRankTable(rank) || oddRank_ != 0) {
      int count = 0;
      for (const Card& c : board_) count += !c.placed && RanksAdjacent(c.rank, rank, wrap_);
      return count;
    }
    int count = 0;
    for (int r : Neighbours(rank)) {
      if (r >= 0 && r < kRankTable) count += unplaced_[r];
    }
    return count;
  }

  Mask SameCard(const Card& card) const {
    const Mask everyCard = board_.size() == 64 ? ~Mask{0} : Bit(board_.size()) - 1;
    const Mask pool = InRankTable(card.rank) ? byRank_[card.rank] | oddRank_ : everyCard;
    Mask mask = 0;
    for (Mask rest = pool; rest != 0; rest &= rest - 1) {
      const int i = std::countr_zero(rest);
      if (board_[i].rank == card.rank && board_[i].suit == card.suit) mask |= Bit(i);
    }
    return mask;
  }

  Mask Slot(int row, int col) const {
    if (InSlotTable(row, col)) return bySlot_[row][col];
    return Slowly([row, col](const Card& c) { return c.row == row && c.col == col; });
  }

 private:
  static constexpr int kRankTable = kWildRank + 1;
  static bool InRankTable(int rank) { return rank >= 0 && rank < kRankTable; }
  static bool InSlotTable(int row, int col) { return row >= 0 && row < 4 && col >= 0 && col < 10; }
  bool Playable(int rank, int pivotRank) const {
    return pivotRank != 0 && rank != 0 &&
           (RanksAdjacent(rank, pivotRank, wrap_) || (pivotRank == kWildRank && rank != kWildRank));
  }
  // The ranks one apart from `rank` (out-of-table ones are skipped by the
  // callers); without wrap the ring is cut between king and ace.
  std::array<int, 4> Neighbours(int rank) const {
    if (wrap_) return {rank - 12, rank - 1, rank + 1, rank + 12};
    return {rank - 1, rank + 1, -1, -1};
  }
  template <typename Test>
  Mask Slowly(Test test) const {
    Mask mask = 0;
    for (int i = 0; i < board_.size(); ++i) {
      if (test(board_[i])) mask |= Bit(i);
    }
    return mask;
  }

  const CardBoard& board_;
  bool wrap_;
  Mask byRank_[kRankTable] = {};
  int unplaced_[kRankTable] = {};
  Mask oddRank_ = 0;
  Mask bySlot_[4][10] = {};
};

// The two neighbour tests of UncoverCount for a card at (r, c), as slot masks.
void BuildUncover(const BoardIndex& index, const Card& card, int i, Layout& layout) {
  const int r = card.row;
  const int c = card.col;
  auto slots = [&index](std::initializer_list<std::pair<int, int>> list) {
    Mask mask = 0;
    for (auto [row, col] : list) mask |= index.Slot(row, col);
    return mask;
  };
  bool& left = layout.uncoverUsed[i][0];
  bool& right = layout.uncoverUsed[i][1];
  left = right = false;
  layout.uncover[i][0] = layout.uncover[i][1] = 0;
  switch (r) {
    case 0:
      left = c >= 1;
      right = c <= 8;
      if (left) layout.uncover[i][0] = slots({{0, c - 1}});
      if (right) layout.uncover[i][1] = slots({{0, c + 1}});
      break;
    case 1:
      left = c >= 1 && c % 3 != 0;
      right = c <= 7 && c % 3 != 2;
      if (left) layout.uncover[i][0] = slots({{1, c - 1}, {0, c - 1}});
      if (right) layout.uncover[i][1] = slots({{1, c + 1}, {0, c + 2}});
      break;
    case 2:
      left = c >= 1 && c % 3 != 0;
      right = c <= 6 && c % 3 != 1;
      if (left) layout.uncover[i][0] = slots({{2, c - 1}, {1, c - 1}, {0, c - 1}});
      if (right) layout.uncover[i][1] = slots({{2, c + 1}, {1, c + 2}, {0, c + 3}});
      break;
    default:
      break;
  }
}

// Only visible cards can ever be played, so only they need their tables.
void BuildLayout(const CardBoard& board, const BoardIndex& index, Mask visible, Layout& layout) {
  for (Mask rest = visible; rest != 0; rest &= rest - 1) {
    const int i = std::countr_zero(rest);
    const Card& card = board[i];
    layout.row[i] = card.row;
    layout.follow[i] = index.UnplacedNeighbours(card.rank);
    layout.same[i] = index.SameCard(card);
    layout.candidates[i] = index.CandidatesAfter(card.rank);
    BuildUncover(index, card, i, layout);
  }
}

int Uncovered(const Layout& layout, int i, const Flags& at) {
  if (at.moved & Bit(i)) return 0;  // now on the waste: row -1
  const Mask showing = at.visible & ~at.moved;
  int count = 0;
  for (int side = 0; side < 2; ++side) {
    count += layout.uncoverUsed[i][side] && (layout.uncover[i][side] & showing) == 0;
  }
  return count;
}

// 64-bit counts: a position with many visible cards has more plays than an
// int holds, and a wrapped count would read as "nothing to play".
std::int64_t ExploreFrom(Walk& walk, const Flags& at, Mask candidates, int& result, int& length) {
  const Layout& layout = walk.layout;
  BranchScore& s = walk.score;
  s.depth += 1;
  std::int64_t nodes = 0;
  for (Mask rest = candidates & at.visible; rest != 0; rest &= rest - 1) {
    const int i = std::countr_zero(rest);
    const Mask same = layout.same[i];
    const Flags next{at.visible & ~(at.pivot & ~same), same, at.moved | same};

    walk.path[s.depth] = i;
    const int g = Uncovered(layout, i, at);
    s.uncoverSum += g;
    const int follow = layout.follow[i];
    const int row = (at.moved & Bit(i)) ? -1 : layout.row[i];

    s.Score(follow, row, walk.path[0], result, length);

    // The played card is the pivot of the next board.
    const std::int64_t sub = ExploreFrom(walk, next, layout.candidates[i], result, length);
    nodes += 1 + sub;
    s.uncoverSum -= g;
  }
  if (s.depth == 0) s.ForgetBest();
  s.depth -= 1;
  return nodes;
}

}  // namespace

std::int64_t ExploreCards(const CardBoard& board, Card pivot, int& card, int& length, bool wrap) {
  Flags at{0, 0, 0};
  for (int i = 0; i < board.size(); ++i) {
    if (board[i].visible) at.visible |= Bit(i);
    if (board[i].pivot) at.pivot |= Bit(i);
  }
  const BoardIndex index(board, wrap);
  Walk walk;
  BuildLayout(board, index, at.visible, walk.layout);
  return ExploreFrom(walk, at, index.CandidatesAfter(pivot.rank), card, length);
}

Move CardMove(const CardBoard& board, int index) {
  if (index < 0 || index >= board.size()) return Move{};
  const int slot = TableauSlot(board[index].row, board[index].col);
  return slot >= 0 ? Move::PlayCard(slot) : Move{};
}

SearchOutcome RunSearch(SearchContext& context) {
  const BoardState& state = context.state;
  const CardBoard& board = state.board;
  const SearchRules& rules = context.rules;
  std::atomic<int>& streakCount = context.StreakCount;
  SearchOutcome outcome;
  const Card p = FindPivot(board);
  int card = -1;
  int scratch = 0;
  outcome.explored = ExploreCards(board, p, card, scratch, rules.wrap);
  if (card >= 0) outcome.move = CardMove(board, card);
  const bool wasteRead = state.wasteRead;
  const bool draws = state.stock == StockState::kDraws;

  if (outcome.explored > 0) {
    if (wasteRead && (p.rank != context.lastPivot.rank || p.suit != context.lastPivot.suit)) {
      streakCount.fetch_add(1);
    }
  } else if (wasteRead && state.stock != StockState::kUnknown) {
    bool useWild = false;
    if (state.wildInHand) {
      int run = 0;
      ExploreCards(board, WildCard(), card, run, rules.wrap);
      const int streak = streakCount.load();
      useWild = (rules.streak && streak < 10 && streak + run >= 10) ||
                (rules.win && draws && run != 0 && CountTopRowOnly(board) == run) ||
                rules.wildbadge;
    }
    if (useWild) {
      outcome.move = Move::Wild();
    } else {
      // On a spent stock the draw ends the deal: the game knows how.
      outcome.move = Move::Draw();
      streakCount.store(0);
    }
  }
  context.lastPivot = p;
  return outcome;
}

}  // namespace tallowin
