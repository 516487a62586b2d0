#include "reference/reference_search.h"

#include <vector>

#include "engine/branch_score.h"

namespace tallowin {

namespace {

bool IsCandidate(const Card& c, const Card& pivot) {
  return pivot.rank != 0 && c.rank != 0 && c.visible &&
         (RanksAdjacent(c.rank, pivot.rank) || (pivot.rank == kWildRank && c.rank != kWildRank));
}

// The path and scores of the branch being explored. One outermost call at a
// time, as for the engine's search.
struct Walk {
  std::vector<Point> path;
  BranchScore score;
};

std::int64_t ExploreFrom(Walk& walk, const CardBoard& board, const Card& pivot, Point& result,
                         int& length) {
  BranchScore& s = walk.score;
  s.depth += 1;
  std::int64_t nodes = 0;
  for (const Card& c : board) {
    if (!IsCandidate(c, pivot)) continue;
    CardBoard next = board;
    PlayCard(next, c);
    walk.path.push_back(Point{c.x, c.y});
    const int g = UncoverCount(board, c);
    s.uncoverSum += g;
    int f = 0;
    for (const Card& other : board) f += !other.placed && RanksAdjacent(other.rank, c.rank);

    s.Score(f, c.row, walk.path[0], result, length);

    const std::int64_t sub = ExploreFrom(walk, next, FindPivot(next), result, length);
    walk.path.pop_back();
    nodes += 1 + sub;
    s.uncoverSum -= g;
  }
  if (s.depth == 0) s.ForgetBest();
  s.depth -= 1;
  return nodes;
}

}  // namespace

std::int64_t ExploreByCopy(const CardBoard& board, Card pivot, Point& result, int& length) {
  Walk walk;
  return ExploreFrom(walk, board, pivot, result, length);
}

}  // namespace tallowin
