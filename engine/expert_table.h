#pragma once

#include <array>
#include <cstdint>

#include "engine/tableau.h"

namespace tallowin {

inline constexpr int kStockCards = 23;

// The row and column of a slot of the tableau's shape.
int SlotRow(int slot);
int SlotCol(int slot);
// The slots in front of `slot` that keep it face down while they hold a card.
std::uint32_t SlotCovers(int slot);

// Positions found lost while solving one sampled deal, in a fixed table
// reused from deal to deal. A collision only costs a position solved twice.
class LostPositions {
 public:
  // Forgets every position: the next deal starts afresh.
  void NextDeal();
  bool Contains(std::uint64_t key) const;
  void Add(std::uint64_t key);

 private:
  static constexpr int kBits = 12;
  static std::size_t Index(std::uint64_t key);
  std::array<std::uint64_t, std::size_t{1} << kBits> keys_{};
  std::array<std::uint32_t, std::size_t{1} << kBits> deal_{};
  std::uint32_t current_ = 1;
};

// A move of the expert's game: a tableau slot 0..27, a draw or the wild card.
inline constexpr int kDrawMove = kTableauSlots;
inline constexpr int kWildMove = kTableauSlots + 1;
inline constexpr int kNoMove = -1;

// One deal with every card known, as the expert's samples deal it: only the
// ranks matter to the rules. The waste rank 0 stands for the wild card, onto
// which any card plays. With `wrap` a king and an ace are one apart.
class Table {
 public:
  static constexpr int kWildWaste = 0;

  // `ranks` for every slot (any value for a slot in `present` is a rank
  // 1..13); `stock` holds `stockLeft` ranks, the next draw first.
  Table(const std::array<std::uint8_t, kTableauSlots>& ranks, std::uint32_t present,
        const std::uint8_t* stock, int stockLeft, int waste, int wilds, bool wrap = true);

  bool Won() const { return present_ == 0; }
  int CardsLeft() const;
  int StockLeft() const { return stockEnd_ - stockNext_; }
  int Wilds() const { return wilds_; }
  int Waste() const { return waste_; }
  std::uint32_t FaceUp() const { return faceUp_; }
  std::uint32_t Present() const { return present_; }
  int Rank(int slot) const { return rank_[static_cast<std::size_t>(slot)]; }

  // The face-up slots that play onto the waste top.
  std::uint32_t Playable() const;
  // Whether `move` is allowed now.
  bool Allows(int move) const;
  // Plays an allowed move.
  void Apply(int move);

  // The quick player of the samples, which looks only at face-up cards, the
  // waste top and the counts: the most promising play (of equal ones, the
  // first in slot order, front row first), else a draw, else the wild card,
  // else kNoMove (the deal is lost).
  int QuickMove() const;
  // How promising playing the face-up card at `slot` is to the quick player.
  int PlayScore(int slot) const;
  // Plays QuickMove until the deal is won or lost; true when won.
  bool PlayOut();
  // Whether the deal can still be won by someone who sees every card,
  // looking at no more than `budget` positions (false when it runs out).
  // `budget` is reduced by the positions looked at.
  bool Solvable(int& budget, LostPositions& lost) const;
  bool Solvable(int budget) const;

 private:
  bool SolveFrom(int& budget, LostPositions& lost) const;
  std::uint32_t AdjacentTo(int rank) const;
  // The best run of plays through the cards showing now that starts with
  // `slot`: kPlayWeight for each play, kUncoverWeight for each card it turns
  // face up and kHalfUncoverWeight for each card it leaves covered by one card.
  int RunValue(std::uint32_t present, std::uint32_t showing, int slot, int depth) const;
  static constexpr int kPlayWeight = 10;
  static constexpr int kUncoverWeight = 12;
  static constexpr int kHalfUncoverWeight = 1;
  static constexpr int kRunDepth = 4;

  std::array<std::uint8_t, kTableauSlots> rank_{};
  // Slots holding each rank 0..13; the last entry stays empty, the neighbour
  // of king and ace when they do not wrap.
  std::array<std::uint32_t, 15> byRank_{};
  std::array<std::uint8_t, kStockCards> stock_{};
  std::uint32_t present_ = 0;
  std::uint32_t faceUp_ = 0;
  int stockNext_ = 0;
  int stockEnd_ = 0;
  int waste_ = kWildWaste;
  int wilds_ = 0;
  bool wrap_ = true;
};

}  // namespace tallowin
