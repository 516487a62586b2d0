#pragma once

#include <atomic>
#include <cstdint>

#include "engine/card.h"
#include "platform/geometry.h"

namespace tallowin {

// Fallback click points in game-window coordinates, set by the locate pass
// from the element rectangles: the draw button, the eye marker, the wild card.
extern Point DrawPoint;
extern Point EyePoint;
extern Point WildPoint;

// Tableau cards played since the last draw. Written by the search worker and
// reset by the board reader when a new deal shows.
extern std::atomic<int> StreakCount;

inline constexpr Point kNoPoint{-1, -1};

// Scores every run of plays that the visible cards of `board` allow after
// `pivot` (the waste top), and records the first play of the best run in
// `result` and its length in `length` (both written only when a better run
// is found). Returns the number of plays explored.
std::int64_t Explore(const CardBoard& board, Card pivot, Point& result, int& length);

struct SearchOutcome {
  Point click = kNoPoint;     // the next click, or (-1, -1) for nothing to do
  std::int64_t explored = 0;  // plays explored by the first Explore
};

// The next click for SearchBoard and the move request's screen state: the
// first play of the best run, else the wild card, a draw or the eye marker.
// Keeps StreakCount and the last waste top across calls. Search worker only.
SearchOutcome RunSearch();
inline Point Search() {
  return RunSearch().click;
}

// The screen state that Search reads (17 characters), written by the move
// request while no search runs. Fixed storage: the worker may read it until
// the process ends.
void SetSearchState(const char* state);
const char* SearchState();

// Forgets the last waste top, as at process start (for tools and tests).
void ResetSearchMemory();

}  // namespace tallowin
