#pragma once

#include <string>
#include <string_view>

namespace tallowin {

// The 17 screen elements, by their position in the screen-state text and in
// the element rectangles. The screen reader looks for 1, 2, 4, 10, 11, 12, 13
// and 15; the others are rectangles it never reads, so they stay absent.
// Unused areas are given as offsets from the game origin (x range, y range).
enum ScreenElement : int {
  kUnusedArea0 = 0,  // origin -130..-84, +324..+365
  kContinueButton = 1,
  kStartButton = 2,
  kPlayAgainThirdArea = 3,  // searched for the third Play Again face
  kContinueGameButton = 4,
  kPlayAgainSecondArea = 5,  // searched for the second Play Again face
  kPlayAgainFirstArea = 6,   // searched for the first Play Again face
  kUnusedArea7 = 7,          // origin +90..+310, +117..+209
  kUnusedArea8 = 8,          // origin -236..-196, +148..+172
  kUnusedArea9 = 9,          // origin -325..-214, +234..+303
  kPlayAgainButton = 10,
  kDrawButton = 11,
  kWildCardAvailable = 12,
  kDealMarker = 13,
  kUnusedArea14 = 14,  // keeps the placeholder rectangle
  kEyeMarker = 15,
  kUnusedArea16 = 16,  // keeps the placeholder rectangle
  kScreenElementCount = 17,
};

// Elements 0..10 are buttons and dialogs: the move request answers with a
// click on the first of them that shows, before any search.
inline constexpr int kDialogElementCount = kPlayAgainButton + 1;

// A screen state is a text of kScreenElementCount characters, one per
// element: kPresent where it shows, kAbsent where it does not.
inline constexpr char kPresent = 'X';
inline constexpr char kAbsent = '.';
inline constexpr std::string_view kAllAbsentState = ".................";
static_assert(kAllAbsentState.size() == kScreenElementCount);

inline std::string AllAbsentState() {
  return std::string(kAllAbsentState);
}

// Whether `element` shows; a state too short to hold it says it does not.
inline bool IsPresent(std::string_view state, ScreenElement element) {
  return static_cast<std::size_t>(element) < state.size() &&
         state[static_cast<std::size_t>(element)] == kPresent;
}

// Marks `element` present or absent; a state too short to hold it is left as
// it is.
inline void SetPresent(std::string& state, ScreenElement element, bool present = true) {
  if (static_cast<std::size_t>(element) < state.size()) {
    state[static_cast<std::size_t>(element)] = present ? kPresent : kAbsent;
  }
}

}  // namespace tallowin
