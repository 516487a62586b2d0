#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallowin {

// The 17 screen elements, by their index among the element rectangles and
// their position in the screen-state text. The screen reader looks for 1, 2,
// 4, 10, 11, 12, 13 and 15; the others are rectangles it never reads.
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

// The elements that the reader checks, each by name: what one reading of the
// screen shows.
struct ScreenElements {
  bool continueButton = false;
  bool startButton = false;
  bool continueGameButton = false;
  bool playAgainButton = false;
  bool drawButton = false;
  bool wildCardAvailable = false;
  bool dealMarker = false;
  bool eyeMarker = false;

  // By index; the elements the reader never checks are always absent and
  // cannot be set.
  bool Has(ScreenElement element) const;
  void Set(ScreenElement element, bool present = true);

  // Buttons and dialogs (elements 0..10) are clicked as soon as they show,
  // before any search: the first of them that shows, in index order.
  std::optional<ScreenElement> FirstDialog() const;

  friend bool operator==(const ScreenElements&, const ScreenElements&) = default;
};

// The screen state as text, for the tools and the debug log: one character
// per element, 'X' present and '.' absent.
inline constexpr char kPresent = 'X';
inline constexpr char kAbsent = '.';
std::string StateText(const ScreenElements& elements);
// Reads a state text: 'X' at the position of a checked element marks it
// present; anything else, and positions past the end, read as absent.
ScreenElements ElementsFromText(std::string_view text);

}  // namespace tallowin
