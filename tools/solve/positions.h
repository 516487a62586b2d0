#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>

#include "engine/search.h"

namespace tallowin {

// Longest line read; a position with every field of all 53 cards is well
// below it.
inline constexpr std::size_t kMaxLineLength = 65536;

// Answers one position per JSON line of `in` with one JSON line on `out`.
// All positions go through the same search, so the streak counter and the
// last waste top carry from line to line. A bad line (including one longer
// than kMaxLineLength, which is never held in memory whole) gets an error
// line and the rest are still answered; returns false when any line was bad
// or `out` failed, and stops at the first failed write. With `expert` every
// line gets the expert decision instead of the move search's; without `wrap`
// a king and an ace are not one apart.
bool SolvePositions(std::istream& in, std::ostream& out, bool expert = false, bool wrap = true);

// One line's answer (for tests): the JSON text without a newline. `search`
// carries the streak counter, the last waste top, expert play and the wrap
// rule (its rules.expert and rules.wrap) to the next line.
std::string SolveLine(SearchContext& search, const std::string& line, int lineNumber, bool& ok);

}  // namespace tallowin
