#pragma once

namespace tallowin {

// The scoring of the move search: the branch being explored (its depth and
// the face-down cards it turns up) against the best branch recorded so far.
// Both searches, the bitmask one and the board-copy one kept for checking,
// score with this one chain.
struct BranchScore {
  int depth = -1;      // plays in the branch being explored, minus one
  int uncoverSum = 0;  // face-down cards the branch turns up
  int bestDepth = -1;
  int bestUncover = -1;
  int bestFollow = 4;
  int bestRow = 3;

  // Scores the branch that has just played a card on `row` (-1 off the
  // tableau) with `follow` unplaced cards of an adjacent rank, and takes
  // `firstPlay` as the result when the branch is better. Longer wins; among
  // equal lengths each tie test stands alone and only the first that succeeds
  // counts: more cards turned up, then fewer followers, then a lower row.
  // `length` receives the number of plays of a new longest branch.
  void Score(int follow, int row, int firstPlay, int& result, int& length) {
    if (depth > bestDepth) {
      result = firstPlay;
      bestDepth = depth;
      bestUncover = uncoverSum;
      bestFollow = follow;
      bestRow = row;
      length = depth + 1;
    } else if (depth == bestDepth && uncoverSum > bestUncover) {
      result = firstPlay;
      bestUncover = uncoverSum;
    } else if (depth == bestDepth && follow < bestFollow) {
      result = firstPlay;
      bestFollow = follow;
    } else if (depth == bestDepth && row < bestRow) {
      result = firstPlay;
      bestRow = row;
    }
  }

  // At the end of an outermost call: the next search starts from nothing.
  void ForgetBest() {
    bestDepth = -1;
    bestUncover = -1;
    bestFollow = 4;
    bestRow = 3;
  }
};

}  // namespace tallowin
