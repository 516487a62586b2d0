#include "reference/reference_search.h"

#include <vector>

namespace tallowin {

namespace {

// The scoring rule, written out here on its own from the rule the engine
// states (engine/branch_score.h) rather than taken from the engine, so that a
// fault in the engine's scoring makes the two searches disagree:
//
// - A longer run wins, and becomes the recorded run with all its measures.
// - Among runs of equal length, the tie tests are tried one after another,
//   each against the recorded measure alone, and only the first that succeeds
//   counts: more cards turned up, then fewer followers, then a lower row. The
//   run that wins a tie test replaces the recorded first play, but only the
//   measure of that test is updated; the other measures stay as they were.
// - The length is reported only for a new longest run; a tie won leaves it.
struct Recorded {
  int plays = 0;  // 0: no run recorded yet
  int turnedUp = 0;
  int followers = 0;
  int row = 0;
};

// The measures of the branch that has just made its last play.
struct Branch {
  int plays;      // plays in the branch, the last one included
  int turnedUp;   // face-down cards the branch's plays turn up
  int followers;  // unplaced cards of a rank adjacent to the last play's
  int row;        // tableau row of the last play, -1 off the tableau
};

enum class Verdict { kWorse, kLonger, kWinsTie };

Verdict Judge(Recorded& best, const Branch& b) {
  if (b.plays > best.plays) {
    best = Recorded{b.plays, b.turnedUp, b.followers, b.row};
    return Verdict::kLonger;
  }
  if (b.plays < best.plays) return Verdict::kWorse;
  if (b.turnedUp > best.turnedUp) {
    best.turnedUp = b.turnedUp;
    return Verdict::kWinsTie;
  }
  if (b.followers < best.followers) {
    best.followers = b.followers;
    return Verdict::kWinsTie;
  }
  if (b.row < best.row) {
    best.row = b.row;
    return Verdict::kWinsTie;
  }
  return Verdict::kWorse;
}

bool IsCandidate(const Card& c, const Card& pivot, bool wrap) {
  return pivot.rank != 0 && c.rank != 0 && c.visible &&
         (RanksAdjacent(c.rank, pivot.rank, wrap) ||
          (pivot.rank == kWildRank && c.rank != kWildRank));
}

int Followers(const CardBoard& board, const Card& played, bool wrap) {
  int count = 0;
  for (const Card& other : board) {
    count += !other.placed && RanksAdjacent(other.rank, played.rank, wrap);
  }
  return count;
}

// Every play onto `pivot`, each followed by everything that can follow it.
// `path` holds the plays of the branch so far, `turnedUp` what they turned up.
std::int64_t ExploreFrom(Recorded& best, std::vector<int>& path, int turnedUp,
                         const CardBoard& board, const Card& pivot, bool wrap, int& result,
                         int& length) {
  std::int64_t nodes = 0;
  for (const Card& c : board) {
    if (!IsCandidate(c, pivot, wrap)) continue;
    // Every copy keeps the board's order: an index names the same card in all.
    path.push_back(static_cast<int>(&c - board.begin()));
    const Branch branch{static_cast<int>(path.size()), turnedUp + UncoverCount(board, c),
                        Followers(board, c, wrap), c.row};
    switch (Judge(best, branch)) {
      case Verdict::kLonger:
        result = path.front();
        length = branch.plays;
        break;
      case Verdict::kWinsTie:
        result = path.front();
        break;
      case Verdict::kWorse:
        break;
    }

    CardBoard next = board;
    PlayCard(next, c);
    nodes +=
        1 + ExploreFrom(best, path, branch.turnedUp, next, FindPivot(next), wrap, result, length);
    path.pop_back();
  }
  return nodes;
}

}  // namespace

std::int64_t ExploreByCopy(const CardBoard& board, Card pivot, int& card, int& length, bool wrap) {
  Recorded best;
  std::vector<int> path;
  return ExploreFrom(best, path, 0, board, pivot, wrap, card, length);
}

}  // namespace tallowin
