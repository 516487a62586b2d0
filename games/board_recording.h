#pragma once

#include "base/geometry.h"
#include "engine/card.h"
#include "games/card_points.h"
#include "games/screen_state.h"

namespace tallowin {

// How one read of the game table turns into card records. The board reader
// and the practice table's simulator both go through these, so the two
// record the same board from the same screen.

// Recognises a new deal by the deal marker: the read at which the marker
// appears starts a new deal, and it must disappear before another can.
class DealLatch {
 public:
  // One read of the game table. When the marker shows and the latch is armed,
  // the deck is rebuilt and the latch disarms; when it does not show, the
  // latch arms. True when this read started a new deal (the engine restarts
  // its streak on it).
  bool Observe(bool dealMarkerPresent, CardBoard& board);
  bool Armed() const { return armed_; }

 private:
  bool armed_ = true;  // the first table seen with the marker is a new deal
};

// Starts a read: no card shows and none is the waste top until read again.
void BeginTableRead(CardBoard& board);

// Whether a card at tableau slot (row, col) is still hidden by cards in front
// of it that the read has recorded as showing: (row - 1, col..col + 1),
// (row - 2, col..col + 2) and so on down to the front row.
bool IsSlotCovered(const CardBoard& board, int row, int col);

// Records what was read at a tableau slot. Call rows front to back, so that
// each row sees what was just recorded in front of it. A front-row read is
// recorded as it is (an unreadable one matches no card and changes nothing);
// a read further back only when it names a card and nothing covers the slot.
void RecordTableauSlot(CardBoard& board, CardPoints& points, int rank, char suit, int row, int col,
                       Point centre);

// Records the waste top: placed at row and column -1 and marked as the pivot.
void RecordWasteTop(CardBoard& board, CardPoints& points, int rank, char suit, Point centre);

// The eye marker counts only while some tableau card shows: with the tableau
// cleared the deal is over whatever the screen shows.
void ClearEyeMarkerWhenTableauEmpty(const CardBoard& board, ScreenElements& elements);

}  // namespace tallowin
