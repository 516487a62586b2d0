/*
 * Turns one read of the table into card records and their centre points. Slots are recorded after
 * BeginTableRead and front to back, because coverage is judged from the cards already recorded.
 */
#include "games/board_recording.h"

namespace tallowin {

bool DealLatch::Observe(bool dealMarkerPresent, CardBoard& board) {
  if (!dealMarkerPresent) {
    armed_ = true;
    return false;
  }
  // A marker that stays up over several reads resets the deck only once.
  if (!armed_) return false;
  ResetDeck(board);
  armed_ = false;
  return true;
}

void BeginTableRead(CardBoard& board) {
  ClearVisible(board);
  ClearPivot(board);
}

bool IsSlotCovered(const CardBoard& board, int row, int col) {
  // For row 2, column 1: row 1 at columns 1 to 2, then row 0 at columns 1 to 3.
  for (int r = row - 1, width = 2; r >= 0; --r, ++width) {
    for (int c = col; c < col + width; ++c) {
      if (IsSlotVisible(board, r, c)) return true;
    }
  }
  return false;
}

namespace {

void PlaceCard(CardBoard& board, CardPoints& points, int rank, char suit, int row, int col,
               Point centre) {
  SetCardPlace(board, rank, suit, row, col);
  if (!board.empty()) points.Set({rank, suit}, centre);
}

}  // namespace

void RecordTableauSlot(CardBoard& board, CardPoints& points, int rank, char suit, int row, int col,
                       Point centre) {
  const bool readable = rank != 0 && suit != kUnknownSuit;
  if (row == 0 || (readable && !IsSlotCovered(board, row, col))) {
    PlaceCard(board, points, rank, suit, row, col, centre);
  }
}

void RecordWasteTop(CardBoard& board, CardPoints& points, int rank, char suit, Point centre) {
  // Row -1 is outside the rows IsSlotCovered scans.
  PlaceCard(board, points, rank, suit, -1, -1, centre);
  SetPivot(board, rank, suit);
}

// Call after the slots are recorded; before that the count is zero.
void ClearEyeMarkerWhenTableauEmpty(const CardBoard& board, ScreenElements& elements) {
  if (CountTableauVisible(board) == 0) elements.eyeMarker = false;
}

}  // namespace tallowin
