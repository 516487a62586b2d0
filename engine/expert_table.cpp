/*
 * Keeps a deal as bit masks over the tableau slots and offers two ways to finish it. Tables built
 * at compile time give the slots in front of and behind each slot, and the ranks next to each
 * rank. The constructor works out which cards lie face up, Apply keeps that current, and Playable
 * cuts it with the neighbours of the waste top. PlayOut repeats the greedy QuickMove on the table
 * itself, while SolveFrom tries the allowed moves on copies, limited by a budget and by the losses
 * LostPositions remembers.
 */
#include "engine/expert_table.h"

#include <algorithm>
#include <bit>

namespace tallowin {

namespace {

struct Geometry {
  int row[kTableauSlots] = {};
  int col[kTableauSlots] = {};
  std::uint32_t covers[kTableauSlots] = {};  // slots in front
  std::uint32_t behind[kTableauSlots] = {};  // slots this one helps keep face down
};

constexpr Geometry MakeGeometry() {
  Geometry g;
  for (int s = 0; s < kTableauSlots; ++s) {
    g.row[s] = kTableauShape[static_cast<std::size_t>(s)].row;
    g.col[s] = kTableauShape[static_cast<std::size_t>(s)].col;
  }
  for (int s = 0; s < kTableauSlots; ++s) {
    for (int f = 0; f < kTableauSlots; ++f) {
      // Rows count from the front: a slot in row 2, column 1 is covered by row 1, columns 1 and 2.
      // Recording both directions lets Apply look only at the slots behind a removed card.
      if (g.row[f] == g.row[s] - 1 && (g.col[f] == g.col[s] || g.col[f] == g.col[s] + 1)) {
        g.covers[s] |= std::uint32_t{1} << f;
        g.behind[f] |= std::uint32_t{1} << s;
      }
    }
  }
  return g;
}

constexpr Geometry kGeometry = MakeGeometry();

// The byRank_ entries one above and one below each rank 0..13, by wrap (the
// second index); 14 is the entry that stays empty.
struct Neighbours {
  std::uint8_t up[2][14] = {};
  std::uint8_t down[2][14] = {};
};

constexpr Neighbours MakeNeighbours() {
  Neighbours n;
  for (int wrap = 0; wrap < 2; ++wrap) {
    for (int rank = 0; rank < 14; ++rank) {
      const bool king = rank == 13;
      const bool ace = rank == 1;
      n.up[wrap][rank] = static_cast<std::uint8_t>(wrap ? rank % 13 + 1 : king ? 14 : rank + 1);
      // Adding 11 instead of subtracting 2 keeps the remainder from going negative: with wrap an
      // ace gives 12 % 13 + 1 = 13, a two 13 % 13 + 1 = 1.
      n.down[wrap][rank] = static_cast<std::uint8_t>(wrap               ? (rank + 11) % 13 + 1
                                                     : ace || rank == 0 ? 14
                                                                        : rank - 1);
    }
  }
  return n;
}

constexpr Neighbours kNeighbours = MakeNeighbours();

constexpr std::uint32_t Bit(int i) {
  return std::uint32_t{1} << i;
}

}  // namespace

int SlotRow(int slot) {
  return kGeometry.row[slot];
}
int SlotCol(int slot) {
  return kGeometry.col[slot];
}
std::uint32_t SlotCovers(int slot) {
  return kGeometry.covers[slot];
}

Table::Table(const std::array<std::uint8_t, kTableauSlots>& ranks, std::uint32_t present,
             const std::uint8_t* stock, int stockLeft, int waste, int wilds, bool wrap)
    : rank_(ranks),
      present_(present),
      stockEnd_(stockLeft),
      waste_(waste),
      wilds_(wilds),
      wrap_(wrap) {
  // With stockLeft 0 the pointer is not read, so it may be null.
  for (int i = 0; i < stockLeft && i < kStockCards; ++i)
    stock_[static_cast<std::size_t>(i)] = stock[i];
  if (stockEnd_ > kStockCards) stockEnd_ = kStockCards;
  for (std::uint32_t rest = present_; rest != 0; rest &= rest - 1) {
    const int s = std::countr_zero(rest);
    byRank_[rank_[static_cast<std::size_t>(s)] % 14] |= Bit(s);
    if ((present_ & kGeometry.covers[s]) == 0) faceUp_ |= Bit(s);
  }
}

int Table::CardsLeft() const {
  return std::popcount(present_);
}

// byRank_ is filled once and keeps the bits of cards already played, so callers must cut the
// result with the slots now showing.
std::uint32_t Table::AdjacentTo(int rank) const {
  if (rank == kWildWaste) return present_;
  const std::size_t r = static_cast<std::size_t>(rank % 14);
  return byRank_[kNeighbours.up[wrap_][r]] | byRank_[kNeighbours.down[wrap_][r]];
}

std::uint32_t Table::Playable() const {
  return faceUp_ & AdjacentTo(waste_);
}

bool Table::Allows(int move) const {
  if (move == kDrawMove) return StockLeft() > 0;
  if (move == kWildMove) return wilds_ > 0 && waste_ != kWildWaste;
  return move >= 0 && move < kTableauSlots && (Playable() & Bit(move)) != 0;
}

// Does not check the move, so it must be one that Allows accepts: a draw advances stockNext_
// unconditionally.
void Table::Apply(int move) {
  if (move == kDrawMove) {
    waste_ = stock_[static_cast<std::size_t>(stockNext_++)];
  } else if (move == kWildMove) {
    --wilds_;
    waste_ = kWildWaste;
  } else {
    present_ &= ~Bit(move);
    faceUp_ &= ~Bit(move);
    // Runs after the card has left present_; otherwise the slots behind would still count it as
    // cover.
    for (std::uint32_t rest = kGeometry.behind[move]; rest != 0; rest &= rest - 1) {
      const int b = std::countr_zero(rest);
      if ((present_ & Bit(b)) && (present_ & kGeometry.covers[b]) == 0) faceUp_ |= Bit(b);
    }
    waste_ = rank_[static_cast<std::size_t>(move)];
  }
}

int Table::RunValue(std::uint32_t present, std::uint32_t showing, int slot, int depth) const {
  // Play `slot`: the cards it turns face up are unknown until then, so they
  // count as chances, not as plays.
  const std::uint32_t after = present & ~Bit(slot);
  int uncovered = 0;
  int halfUncovered = 0;
  for (std::uint32_t rest = kGeometry.behind[slot] & after; rest != 0; rest &= rest - 1) {
    const int b = std::countr_zero(rest);
    if ((after & kGeometry.covers[b]) == 0) {
      ++uncovered;
    } else {
      ++halfUncovered;
    }
  }
  const std::uint32_t next = showing & ~Bit(slot);
  int best = 0;
  if (depth > 0) {
    // Follow-ups come only from cards already showing, as next never gains the ones turned up.
    // With kRunDepth 4 a run has at most five plays.
    for (std::uint32_t rest = next & AdjacentTo(rank_[static_cast<std::size_t>(slot)]); rest != 0;
         rest &= rest - 1) {
      best = std::max(best, RunValue(after, next, std::countr_zero(rest), depth - 1));
    }
  }
  // A play that turns up one card, half uncovers another and has no follow-up scores 10 + 12 + 1 =
  // 23.
  return kPlayWeight + kUncoverWeight * uncovered + kHalfUncoverWeight * halfUncovered + best;
}

int Table::PlayScore(int slot) const {
  return RunValue(present_, faceUp_, slot, kRunDepth);
}

int Table::QuickMove() const {
  std::uint32_t playable = Playable();
  if (playable != 0) {
    int best = kNoMove;
    int bestScore = -1;
    for (; playable != 0; playable &= playable - 1) {
      const int s = std::countr_zero(playable);
      const int score = PlayScore(s);
      // Strictly greater, so a tie keeps the lowest slot.
      if (score > bestScore) {
        best = s;
        bestScore = score;
      }
    }
    return best;
  }
  if (StockLeft() > 0) return kDrawMove;
  if (wilds_ > 0 && waste_ != kWildWaste) return kWildMove;
  return kNoMove;
}

void LostPositions::NextDeal() {
  // Entries stamped with an older number stop matching, which empties the table without touching
  // it. Stamps start at 0 and current_ at 1, so unused entries do not match either.
  if (++current_ == 0) {  // after 4 billion deals: clear for real
    deal_.fill(0);
    current_ = 1;
  }
}

std::size_t LostPositions::Index(std::uint64_t key) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - kBits));
}

bool LostPositions::Contains(std::uint64_t key) const {
  const std::size_t i = Index(key);
  // Comparing the whole key makes a collision a miss, not a false loss.
  return deal_[i] == current_ && keys_[i] == key;
}

void LostPositions::Add(std::uint64_t key) {
  const std::size_t i = Index(key);
  deal_[i] = current_;
  keys_[i] = key;
}

bool Table::Solvable(int& budget, LostPositions& lost) const {
  // The key leaves out the ranks and the stock order, so losses from one deal would be wrong in
  // another.
  lost.NextDeal();
  return SolveFrom(budget, lost);
}

bool Table::Solvable(int budget) const {
  LostPositions lost;
  return Solvable(budget, lost);
}

bool Table::SolveFrom(int& budget, LostPositions& lost) const {
  if (Won()) return true;
  if (--budget < 0) return false;
  // What the rest of the deal depends on: the tableau, the stock, the waste
  // top and the wild cards.
  const std::uint64_t key =
      (std::uint64_t{present_} << 20) | (static_cast<std::uint64_t>(stockNext_) << 10) |
      (static_cast<std::uint64_t>(waste_) << 4) | static_cast<std::uint64_t>(wilds_ & 15);
  // The key's fields do not overlap: a waste top of 13 takes up 13 << 4 = 208, below the stock's 1
  // << 10.
  if (lost.Contains(key)) return false;
  for (std::uint32_t rest = Playable(); rest != 0; rest &= rest - 1) {
    Table next = *this;
    next.Apply(std::countr_zero(rest));
    if (next.SolveFrom(budget, lost)) return true;
  }
  // Drawing is tried even when a card plays, unlike in QuickMove, since holding a card back for a
  // later waste top can win.
  for (int move : {kDrawMove, kWildMove}) {
    if (!Allows(move)) continue;
    Table next = *this;
    next.Apply(move);
    if (next.SolveFrom(budget, lost)) return true;
  }
  // Below zero, some branch was cut short and the failure proves nothing; storing it could mark a
  // winnable position as lost.
  if (budget >= 0) lost.Add(key);
  return false;
}

bool Table::PlayOut() {
  // Ends because each move uses up a tableau card, a stock card or a wild card.
  while (!Won()) {
    const int move = QuickMove();
    if (move == kNoMove) return false;
    Apply(move);
  }
  return true;
}

}  // namespace tallowin
