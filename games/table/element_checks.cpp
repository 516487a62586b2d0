/*
 * Decides which buttons and markers show by searching for template pictures inside each element's
 * rectangle. CheckElements picks the elements by the kind of screen, CheckElement knows the
 * pictures and tolerances of each, and FindAny runs the searches. The rectangles are both input
 * and output: a hit can replace the one it was searched in. They therefore have to be laid out
 * anew from the origin before each call, and whoever needs a button's place reads them afterwards.
 */
#include "games/table/element_checks.h"

#include <array>
#include <utility>

#include "vision/image.h"

namespace tallowin {

namespace {

constexpr int kWildCardPicture = 1044;

// A template check: the pictures tried in order in one area (0: none), with
// the tolerance and mismatch percentage (-1: exact) of the search.
struct TemplateCheck {
  std::array<int, 2> pictures;
  int tolerance;
  int percent;
};

Rect Widened(const Rect& r, int dx, int dy) {
  return {r.left - dx, r.top - dy, r.right + dx, r.bottom + dy};
}

// The first picture that matches wins, and found is meaningful only on true. A check written with
// one picture, such as {{206}, 25, 10}, has its second entry filled with 0, which the loop skips.
bool FindAny(Frame& frame, const TemplateCheck& check, const Rect& area, Point& found) {
  for (int id : check.pictures) {
    if (id == 0) continue;
    const bool hit =
        check.percent < 0
            ? FindTemplate(frame.images, frame.window, id, found, area.left, area.top, area.right,
                           area.bottom, check.tolerance)
            : FindTemplateFuzzy(frame.images, frame.window, id, found, area.left, area.top,
                                area.right, area.bottom, check.percent, check.tolerance);
    if (hit) return true;
  }
  return false;
}

bool CheckElement(Frame& frame, ScreenElement element, ElementRects& rects) {
  Point found;
  switch (element) {
    case kContinueButton:
      if (!FindAny(frame, {{987, 986}, 55, 20}, rects[kContinueButton], found)) return false;
      // The wide search area shrinks to the button itself, 140 by 30 around the hit: a hit at
      // (400, 300) gives 330..470 by 285..315.
      rects[kContinueButton] = {found.x - 70, found.y - 15, found.x + 70, found.y + 15};
      return true;
    case kContinueGameButton: {
      const Rect area = rects[kContinueGameButton];
      if (FindAny(frame, {{991, 992}, 55, 20}, area, found)) {
        // These two pictures match right of the button's middle, so the rectangle reaches further
        // left: a hit at x 400 gives 310..450, centred on 380. The pair below is centred on its
        // hit, hence the separate searches.
        rects[kContinueGameButton] = {found.x - 90, found.y - 15, found.x + 50, found.y + 15};
        return true;
      }
      if (FindAny(frame, {{989, 990}, 55, 20}, area, found)) {
        rects[kContinueGameButton] = {found.x - 70, found.y - 15, found.x + 70, found.y + 15};
        return true;
      }
      return false;
    }
    case kStartButton:
      return FindAny(frame, {{206}, 25, 10}, rects[kStartButton], found);
    case kPlayAgainButton: {
      // Three looks of the button, each in its own area; the element's
      // rectangle is the area of the look that matched.
      const std::array<std::pair<ScreenElement, TemplateCheck>, 3> looks = {{
          {kPlayAgainFirstArea, {{200, 201}, 25, 10}},
          {kPlayAgainSecondArea, {{202, 203}, 25, 10}},
          {kPlayAgainThirdArea, {{204, 205}, 55, 10}},
      }};
      for (const auto& [area, check] : looks) {
        // Assigned before the search, so when no look matches the rectangle is left at the third
        // area. It tells the button's place only when the element is set.
        rects[kPlayAgainButton] = rects[area];
        if (FindAny(frame, check, rects[kPlayAgainButton], found)) return true;
      }
      return false;
    }
    case kWildCardAvailable:
      // Only the searched copy grows by two pixels a side; the stored rectangle, and a centre
      // taken from it, stay as they were.
      return FindWildCard(frame, Widened(rects[kWildCardAvailable], 2, 2));
    case kDrawButton:
      return FindAny(frame, {{180, 191}, 45, -1}, rects[kDrawButton], found);
    case kEyeMarker:
      return FindAny(frame, {{181}, 45, -1}, rects[kEyeMarker], found);
    case kDealMarker:
      return FindAny(frame, {{179, 190}, 45, 10}, rects[kDealMarker], found);
    // The separate Play Again areas and the unused areas are rectangles only, with no check of
    // their own.
    default:
      return false;
  }
}

}  // namespace

bool FindWildCard(Frame& frame, const Rect& area) {
  Point found;
  return FindAny(frame, {{kWildCardPicture}, 45, 25}, area, found);
}

ScreenElements CheckElements(Frame& frame, ScreenKind kind, ElementRects& rects) {
  ScreenElements elements;
  auto check = [&](ScreenElement element) {
    elements.Set(element, CheckElement(frame, element, rects));
  };
  switch (kind) {
    case ScreenKind::kPageWithoutHouse:
      check(kContinueButton);
      check(kContinueGameButton);
      break;
    case ScreenKind::kBetweenGames:
      check(kStartButton);
      check(kPlayAgainButton);
      break;
    case ScreenKind::kGameTable:
      for (ScreenElement element : {kWildCardAvailable, kDrawButton, kEyeMarker, kDealMarker}) {
        check(element);
      }
      break;
    default:
      break;
  }
  return elements;
}

}  // namespace tallowin
