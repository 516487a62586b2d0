/*
 * Maps element indices to the named flags of ScreenElements and to a text form with one character
 * per index. Has and Set both go through Member, so an index without a flag reads as absent and
 * ignores being set. The dialog search and both text conversions build on those two.
 */
#include "games/screen_state.h"

namespace tallowin {

namespace {

// The member of `elements` that stands for `element`, or nothing for an
// element the reader never checks.
template <typename Elements>
auto Member(Elements& elements, ScreenElement element) -> decltype(&elements.startButton) {
  // Elements is deduced const from Has and non-const from Set, so one switch yields a read-only or
  // a writable pointer.
  switch (element) {
    case kContinueButton:
      return &elements.continueButton;
    case kStartButton:
      return &elements.startButton;
    case kContinueGameButton:
      return &elements.continueGameButton;
    case kPlayAgainButton:
      return &elements.playAgainButton;
    case kDrawButton:
      return &elements.drawButton;
    case kWildCardAvailable:
      return &elements.wildCardAvailable;
    case kDealMarker:
      return &elements.dealMarker;
    case kEyeMarker:
      return &elements.eyeMarker;
    default:
      return nullptr;
  }
}

// FirstDialog returns the first match, so this order is the priority: 1, 2, 4, 10.
constexpr ScreenElement kDialogs[] = {kContinueButton, kStartButton, kContinueGameButton,
                                      kPlayAgainButton};

}  // namespace

bool ScreenElements::Has(ScreenElement element) const {
  const bool* member = Member(*this, element);
  return member != nullptr && *member;
}

void ScreenElements::Set(ScreenElement element, bool present) {
  if (bool* member = Member(*this, element)) *member = present;
}

std::optional<ScreenElement> ScreenElements::FirstDialog() const {
  for (ScreenElement element : kDialogs) {
    if (Has(element)) return element;
  }
  return std::nullopt;
}

std::string StateText(const ScreenElements& elements) {
  std::string text(kScreenElementCount, kAbsent);
  for (int i = 0; i < kScreenElementCount; ++i) {
    if (elements.Has(static_cast<ScreenElement>(i))) text[static_cast<std::size_t>(i)] = kPresent;
  }
  return text;
}

ScreenElements ElementsFromText(std::string_view text) {
  ScreenElements elements;
  for (std::size_t i = 0; i < text.size() && i < kScreenElementCount; ++i) {
    // For example, "..X" sets only startButton, index 2; an X at index 0 is dropped by Set.
    if (text[i] == kPresent) elements.Set(static_cast<ScreenElement>(i));
  }
  return elements;
}

}  // namespace tallowin
