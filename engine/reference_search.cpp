/*
 * Explores runs of plays depth first, copying the board for each play, and reports where the first
 * card of the best run lies. The recursion shares one static record: the current path, its uncover
 * sum and the best scores so far. Each call undoes its own changes before it returns, and the
 * outermost clears the bests for the next search, so two searches must not overlap.
 */
#include "engine/reference_search.h"

#include <vector>

namespace tallowin {

namespace {

struct Statistics {
  std::vector<Point> path;
  int uncoverSum = 0;
  int depth = -1;
  int bestDepth = -1;
  int bestUncover = -1;
  int bestFollow = 4;
  int bestRow = 3;
};
Statistics stats;

bool IsCandidate(const Card& c, const Card& pivot) {
  return pivot.rank != 0 && c.rank != 0 && c.visible &&
         (RanksAdjacent(c.rank, pivot.rank) || (pivot.rank == kWildRank && c.rank != kWildRank));
}

}  // namespace

std::int64_t ExploreByCopy(const CardBoard& board, Card pivot, Point& result, int& length) {
  Statistics& s = stats;
  s.depth += 1;
  std::int64_t nodes = 0;
  for (const Card& c : board) {
    if (!IsCandidate(c, pivot)) continue;
    CardBoard next = board;
    PlayCard(next, c);
    s.path.push_back(Point{c.x, c.y});
    const int g = UncoverCount(board, c);
    s.uncoverSum += g;
    int f = 0;
    for (const Card& other : board) f += !other.placed && RanksAdjacent(other.rank, c.rank);

    // A deeper run wins outright. The tie-breaks below leave `length` alone, since runs of equal
    // depth are equally long.
    if (s.depth > s.bestDepth) {
      result = s.path[0];
      s.bestDepth = s.depth;
      s.bestUncover = s.uncoverSum;
      s.bestFollow = f;
      s.bestRow = c.row;
      length = static_cast<int>(s.path.size());
    } else if (s.depth == s.bestDepth && s.uncoverSum > s.bestUncover) {
      result = s.path[0];
      s.bestUncover = s.uncoverSum;
    } else if (s.depth == s.bestDepth && f < s.bestFollow) {
      result = s.path[0];
      s.bestFollow = f;
    } else if (s.depth == s.bestDepth && c.row < s.bestRow) {
      result = s.path[0];
      s.bestRow = c.row;
    }

    const std::int64_t sub = ExploreByCopy(next, FindPivot(next), result, length);
    s.path.pop_back();
    // This play plus those explored after it: a lone run of three plays returns 3.
    nodes += 1 + sub;
    s.uncoverSum -= g;
  }
  if (s.depth == 0) {
    s.bestDepth = -1;
    s.bestUncover = -1;
    s.bestFollow = 4;
    s.bestRow = 3;
  }
  s.depth -= 1;
  return nodes;
}

}  // namespace tallowin
