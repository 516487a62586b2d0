#pragma once

#include <array>
#include <cstddef>

namespace tallowin {

inline constexpr int kWildRank = 99;
inline constexpr char kWildSuit = 'W';
inline constexpr char kUnknownSuit = '.';
inline constexpr int kDeckSize = 53;  // 52 cards and the wild card

// What is known of one card from the screen. Copied by value everywhere.
struct Card {
  int row = -1;  // tableau row 0..3; -1 for the waste or never seen
  int col = -1;
  bool pivot = false;    // top card of the waste pile
  bool seen = false;     // read somewhere since the deck was last reset
  bool visible = false;  // face showing now
  char suit = kUnknownSuit;
  int rank = 0;         // 1..13, kWildRank, 0 unknown
  bool placed = false;  // recorded at a position since the deck was last reset

  friend bool operator==(const Card&, const Card&) = default;
};

// The ordered list of card records: empty, or the 53 built by ResetDeck
// (spades ace..king, diamonds, hearts, clubs, then the wild card). Fixed
// storage and trivially destructible, so a board may be read by the search
// worker until the very end of the process.
class CardBoard {
 public:
  int size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Card& operator[](int i) { return cards_[static_cast<std::size_t>(i)]; }
  const Card& operator[](int i) const { return cards_[static_cast<std::size_t>(i)]; }
  Card* begin() { return cards_.data(); }
  Card* end() { return cards_.data() + size_; }
  const Card* begin() const { return cards_.data(); }
  const Card* end() const { return cards_.data() + size_; }

  void Clear() { size_ = 0; }
  void Append(const Card& card) {
    if (size_ < kDeckSize) cards_[static_cast<std::size_t>(size_++)] = card;
  }

  friend bool operator==(const CardBoard& a, const CardBoard& b) {
    if (a.size_ != b.size_) return false;
    for (int i = 0; i < a.size_; ++i) {
      if (!(a[i] == b[i])) return false;
    }
    return true;
  }

 private:
  std::array<Card, kDeckSize> cards_{};
  int size_ = 0;
};

// Whether ranks `a` and `b` are one apart. With `wrap` the ranks form a
// ring, king and ace adjacent; without it they run from ace to king only.
inline bool RanksAdjacent(int a, int b, bool wrap) {
  const int d = a > b ? a - b : b - a;
  return d == 1 || (wrap && d == 12);
}

// Board-reader side.
void ResetDeck(CardBoard& board);
void ClearVisible(CardBoard& board);
void ClearPivot(CardBoard& board);
void SetCardPlace(CardBoard& board, int rank, char suit, int row, int col);
void SetPivot(CardBoard& board, int rank, char suit);
bool IsSlotVisible(const CardBoard& board, int row, int col);
int CountTableauVisible(const CardBoard& board);

// Search side.
Card FindPivot(const CardBoard& board);
void PlayCard(CardBoard& board, const Card& card);
bool IsVisibleAt(const CardBoard& board, int row, int col);
int UncoverCount(const CardBoard& board, const Card& card);
int CountSeen(const CardBoard& board);
int CountTopRowOnly(const CardBoard& board);

}  // namespace tallowin
