/*
 * Keeps the deck as 53 records in a fixed order: a play or a reading rewrites a card's place and
 * flags, and its record stays at the same index. ResetDeck has to come first, because the other
 * functions scan records already there and find nothing on an empty board. All state lies in the
 * board passed in.
 */
#include "engine/card.h"

namespace tallowin {

namespace {
constexpr char kSuits[4] = {'S', 'D', 'H', 'C'};
}

void ResetDeck(CardBoard& board) {
  board.Clear();
  for (int i = 0; i < 52; ++i) {
    Card card;
    // Index 27 gives rank 27 % 13 + 1 = 2 and suit 27 / 13 = 2, the two of hearts.
    card.rank = i % 13 + 1;
    card.suit = kSuits[i / 13];
    board.Append(card);
  }
  Card wild;
  wild.rank = kWildRank;
  wild.suit = kWildSuit;
  board.Append(wild);
}

void ClearVisible(CardBoard& board) {
  for (Card& card : board) card.visible = false;
}

void ClearPivot(CardBoard& board) {
  for (Card& card : board) card.pivot = false;
}

void SetCardPlace(CardBoard& board, int rank, char suit, int row, int col) {
  for (Card& card : board) {
    if (card.rank != rank || card.suit != suit) continue;
    card.row = row;
    card.col = col;
    card.seen = true;
    card.visible = true;
    card.placed = true;
  }
}

void SetPivot(CardBoard& board, int rank, char suit) {
  for (Card& card : board) {
    if (card.rank == rank && card.suit == suit) card.pivot = true;
  }
}

bool IsSlotVisible(const CardBoard& board, int row, int col) {
  for (const Card& card : board) {
    if (card.row == row && card.col == col) return card.visible;
  }
  return false;
}

int CountTableauVisible(const CardBoard& board) {
  int count = 0;
  for (const Card& card : board) count += card.visible && !card.pivot;
  return count;
}

// With no pivot the result has rank 0, so callers can tell it from a real card.
Card FindPivot(const CardBoard& board) {
  for (const Card& card : board) {
    if (card.pivot) return card;
  }
  return Card{};
}

// The played card gives up its slot, so IsVisibleAt finds a gap there. The old pivot is hidden but
// stays seen, which leaves CountSeen unchanged.
void PlayCard(CardBoard& board, const Card& played) {
  for (Card& card : board) {
    if (card.rank == played.rank && card.suit == played.suit) {
      card.pivot = true;
      card.row = -1;
      card.col = -1;
    } else if (card.pivot) {
      card.visible = false;
      card.pivot = false;
    }
  }
}

bool IsVisibleAt(const CardBoard& board, int row, int col) {
  for (const Card& card : board) {
    if (card.row == row && card.col == col && card.visible) return true;
  }
  return false;
}

// A neighbour that is not visible may be gone or still face down, so the cards in front of it are
// checked too. For row 1, column 1, the left test needs (1,0) and (0,0) both gone before the row 2
// card at column 0 counts.
int UncoverCount(const CardBoard& board, const Card& card) {
  const int r = card.row;
  const int c = card.col;
  auto gone = [&board](int row, int col) { return !IsVisibleAt(board, row, col); };
  int count = 0;
  switch (r) {
    case 0:
      count += c >= 1 && gone(0, c - 1);
      count += c <= 8 && gone(0, c + 1);
      break;
    case 1:
      count += c >= 1 && c % 3 != 0 && gone(1, c - 1) && gone(0, c - 1);
      count += c <= 7 && c % 3 != 2 && gone(1, c + 1) && gone(0, c + 2);
      break;
    case 2:
      count += c >= 1 && c % 3 != 0 && gone(2, c - 1) && gone(1, c - 1) && gone(0, c - 1);
      count += c <= 6 && c % 3 != 1 && gone(2, c + 1) && gone(1, c + 2) && gone(0, c + 3);
      break;
    default:  // peak tops and the waste uncover nothing
      break;
  }
  return count;
}

int CountSeen(const CardBoard& board) {
  int count = 0;
  for (const Card& card : board) count += card.seen;
  return count;
}

int CountTopRowOnly(const CardBoard& board) {
  int count = 0;
  for (const Card& card : board) {
    if (!card.visible) continue;
    if (card.row == 3) {
      ++count;
    } else if (!card.pivot) {
      return 0;
    }
  }
  return count;
}

}  // namespace tallowin
