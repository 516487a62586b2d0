// The board reader: the elements of the screen shown, and every face-up card
// of the game table.
#include <algorithm>
#include <array>

#include "engine/board_recording.h"
#include "engine/card.h"
#include "platform/input.h"
#include "screen/game_screen.h"
#include "screen/image.h"

namespace tallowin {

namespace {

// ReadRank and ReadSuit hand one of the first two to the recogniser as the text colour, after
// IsRed has decided which; kCardFace is the ground behind the text.
constexpr Colour kCardRed = Rgb(180, 0, 0);
constexpr Colour kCardBlack = Rgb(51, 51, 51);
constexpr Colour kCardFace = Rgb(255, 255, 255);

constexpr int kRankGlyphs = 2005;
constexpr int kSuitGlyphs = 2007;

constexpr int kWildCardPicture = 1044;

// Slot centres from the game origin, by row: the left-most column's, then 67
// pixels a column.
constexpr int kColumnPitch = 67;
constexpr std::array<Point, 4> kRowStart = {{{-219, 161}, {-186, 108}, {-152, 53}, {-119, -3}}};
constexpr Point kWasteCentre{83, 285};

// The 28 tableau slots, front row first.
struct Slot {
  int row;
  int col;
};
// The columns of the two back rows skip the gaps between the peaks, so that one pitch serves every
// row: row 3 has columns 0, 3 and 6, which puts its cards 201 pixels apart. ReadCards walks the
// list as it stands, so the order of the rows matters.
constexpr std::array<Slot, 28> kSlots = {{
    {0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 9},
    {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {2, 0},
    {2, 1}, {2, 3}, {2, 4}, {2, 6}, {2, 7}, {3, 0}, {3, 3}, {3, 6},
}};

Rect Widened(const Rect& r, int dx, int dy) {
  return {r.left - dx, r.top - dy, r.right + dx, r.bottom + dy};
}

}  // namespace

// A template check: the pictures tried in order in one area (0: none), with
// the tolerance and mismatch percentage (-1: exact) of the search.
struct GameScreen::TemplateCheck {
  std::array<int, 2> pictures;
  int tolerance;
  int percent;
};

// Stops at the first picture that matches, so `found` belongs to the earliest hit in the check's
// order. Callers use `found` only after a true result.
bool GameScreen::FindAny(const TemplateCheck& check, const Rect& area, Point& found) {
  ScopedMatchTolerance tolerance(images_, check.tolerance);
  for (int id : check.pictures) {
    // A check with one picture, such as {{206}, 25, 10}, leaves the second entry 0.
    if (id == 0) continue;
    const bool hit = check.percent < 0
                         ? FindTemplate(images_, window_, id, found, area.left, area.top,
                                        area.right, area.bottom)
                         : FindTemplateFuzzy(images_, window_, id, found, area.left, area.top,
                                             area.right, area.bottom, check.percent);
    if (hit) return true;
  }
  return false;
}

// It takes at least two pixels near the card red; a single stray one still counts as black.
bool GameScreen::IsRed(const Rect& area, int tolerance) {
  return CountColourInRegion(images_, window_, kCardRed, area.left, area.top, area.right,
                             area.bottom, tolerance) > 1;
}

// Hands the flag over and clears it, so a second call gives false until the game table is read
// again.
bool GameScreen::TakeGameSeen() {
  const bool seen = gameSeen_;
  gameSeen_ = false;
  return seen;
}

// Besides giving the state character, this may move the element's rectangle, for the Continue and
// Play Again buttons. GetScreenState therefore cuts the pictures only after all checks are done.
char GameScreen::CheckElement(ScreenElement element) {
  Point found;
  bool present = false;
  switch (element) {
    case kContinueButton:
      present = FindAny({{987, 986}, 55, 20}, rects_[kContinueButton], found);
      if (present) {
        // The rectangle was the area to search; now it becomes the button itself, 140 by 30 pixels
        // around the point found.
        rects_[kContinueButton] = {found.x - 70, found.y - 15, found.x + 70, found.y + 15};
        // GetScreenState captures only elements whose picture is empty, so emptying it here has
        // the button captured again where it now is.
        elementPictures_[kContinueButton] = Bitmap();
      }
      break;
    case kContinueGameButton: {
      const Rect area = rects_[kContinueGameButton];
      if (FindAny({{991, 992}, 55, 20}, area, found)) {
        present = true;
        // The two picture pairs match at different spots of the button, hence the different
        // offsets. With found.x at 400 this pair gives 310 to 450, the other pair 330 to 470; both
        // are 140 wide.
        rects_[kContinueGameButton] = {found.x - 90, found.y - 15, found.x + 50, found.y + 15};
      } else if (FindAny({{989, 990}, 55, 20}, area, found)) {
        present = true;
        rects_[kContinueGameButton] = {found.x - 70, found.y - 15, found.x + 70, found.y + 15};
      }
      if (present) elementPictures_[kContinueGameButton] = Bitmap();
      break;
    }
    case kStartButton:
      present = FindAny({{206}, 25, 10}, rects_[kStartButton], found);
      break;
    case kPlayAgainButton: {
      // Three looks of the button, each in its own area; the element's
      // rectangle is the area of the look that matched.
      const std::array<std::pair<ScreenElement, TemplateCheck>, 3> looks = {{
          {kPlayAgainFirstArea, {{200, 201}, 25, 10}},
          {kPlayAgainSecondArea, {{202, 203}, 25, 10}},
          {kPlayAgainThirdArea, {{204, 205}, 55, 10}},
      }};
      // When no look matches, the rectangle stays at the third area, but the element is absent and
      // so is not captured.
      for (const auto& [area, check] : looks) {
        rects_[kPlayAgainButton] = rects_[area];
        if (FindAny(check, rects_[kPlayAgainButton], found)) {
          present = true;
          break;
        }
      }
      break;
    }
    // Only the search area is widened, by 2 pixels on each side; the element keeps its own
    // rectangle for the capture.
    case kWildCardAvailable:
      present =
          FindAny({{kWildCardPicture}, 45, 25}, Widened(rects_[kWildCardAvailable], 2, 2), found);
      break;
    case kDrawButton:
      present = FindAny({{180, 191}, 45, -1}, rects_[kDrawButton], found);
      break;
    case kEyeMarker:
      present = FindAny({{181}, 45, -1}, rects_[kEyeMarker], found);
      break;
    case kDealMarker:
      present = FindAny({{179, 190}, 45, 10}, rects_[kDealMarker], found);
      break;
    default:
      break;
  }
  return present ? kPresent : kAbsent;
}

std::string GameScreen::GetScreenState() {
  if (!Locate()) return AllAbsentState();
  // While the button is held down nothing is checked or read: the last state is given again and
  // LiveBoard stays as it was.
  if (IsPrimaryButtonDown()) return state_;

  std::string state = AllAbsentState();
  auto check = [&](ScreenElement element) {
    state[static_cast<std::size_t>(element)] = CheckElement(element);
  };
  // Only the elements that belong to the screen shown are checked. The others keep the absent mark
  // from AllAbsentState, and a screen kind without a case here has them all absent.
  switch (locate_.screenId) {
    case kScreenPageWithoutHouse:
      check(kContinueButton);
      check(kContinueGameButton);
      break;
    case kScreenBetweenGames:
      check(kStartButton);
      check(kPlayAgainButton);
      break;
    case kScreenGameTable:
      gameSeen_ = true;
      for (ScreenElement element : {kWildCardAvailable, kDrawButton, kEyeMarker, kDealMarker}) {
        check(element);
      }
      // Comes before ReadCards, so the latch sees the board as the previous reading left it, not
      // the cards of this one.
      dealLatch_.Observe(IsPresent(state, kDealMarker), LiveBoard, streakCount_);
      ReadCards();
      tableArea_ = {origin_.x - 234, origin_.y - 20, origin_.x + 439, origin_.y + 364};
      CaptureRegion(images_, window_, tableArea_.left, tableArea_.top, tableArea_.right,
                    tableArea_.bottom, tablePicture_);
      // Needs the cards just read, and must change the state before the captures below and before
      // it is kept in state_.
      ClearEyeMarkerWhenTableauEmpty(LiveBoard, state);
      break;
    default:
      break;
  }

  for (int i = 0; i < kScreenElementCount; ++i) {
    const std::size_t index = static_cast<std::size_t>(i);
    if (state[index] == kPresent && elementPictures_[index].Empty()) {
      const Rect& r = rects_[index];
      CaptureRegion(images_, window_, r.left, r.top, r.right, r.bottom, elementPictures_[index]);
    }
  }
  state_ = state;
  return state;
}

// Reads the rank from a strip around the centre and the suit from the strip right below it. For a
// centre of (100, 100) the rank area is 92..111 by 92..108 and the suit area 92..109 by 109..125.
// Both outputs are set in every case, and the callers here go by them rather than by the result.
bool GameScreen::ReadSlot(Point centre, int& rank, char& suit) {
  const Rect rankArea{centre.x - 8, centre.y - 8, centre.x + 11, centre.y + 8};
  const Rect suitArea{centre.x - 8, centre.y + 9, centre.x + 9, centre.y + 25};
  rank = ReadRank(rankArea);
  // Without a rank the card is not recorded, whatever its suit.
  suit = rank != 0 ? ReadSuit(suitArea, rankArea, rank) : kUnknownSuit;
  return rank != 0 && suit != kUnknownSuit;
}

void GameScreen::ReadCards() {
  BeginTableRead(LiveBoard);
  // Rows front to back: each row's test sees what was just recorded in front.
  for (const auto& [row, col] : kSlots) {
    const Point start = kRowStart[static_cast<std::size_t>(row)];
    // With the origin at (300, 200), slot {1, 2} has its centre at x = 300 - 186 + 2 * 67 = 248
    // and y = 200 + 108 = 308.
    const Point centre{origin_.x + start.x + kColumnPitch * col, origin_.y + start.y};
    int rank = 0;
    char suit = kUnknownSuit;
    ReadSlot(centre, rank, suit);
    // Slots without a readable card are recorded too, with rank 0 and the unknown suit.
    RecordTableauSlot(LiveBoard, rank, suit, row, col, centre);
  }
  ReadWaste();
}

void GameScreen::ReadWaste() {
  const Point centre{origin_.x + kWasteCentre.x, origin_.y + kWasteCentre.y};
  int rank = 0;
  char suit = kUnknownSuit;
  ReadSlot(centre, rank, suit);
  // ReadSlot leaves the suit unknown whenever the rank is 0, so this holds exactly when no rank
  // was read. A wild card has no rank glyph to read and is looked for by its picture instead.
  if (rank == 0 && suit == kUnknownSuit) {
    Point found;
    const Rect area{origin_.x + 75, origin_.y + 280, origin_.x + 130, origin_.y + 337};
    if (FindAny({{kWildCardPicture}, 45, 25}, area, found)) {
      rank = kWildRank;
      suit = kWildSuit;
    }
  }
  // The fixed waste centre is recorded even for a wild card, not the point where its picture was
  // found.
  RecordWasteTop(LiveBoard, rank, suit, centre);
}

// The colour is settled first, because the recogniser must be told which text colour to look for;
// red text gets a wider tolerance (35) than black (25).
int GameScreen::ReadRank(const Rect& area) {
  const Rect wide = Widened(area, 1, 0);
  const bool red = IsRed(wide, 35);
  // ReadRank and ReadSuit share one recogniser, so each must choose its own glyph set before it
  // reads.
  recog_.SetContext(window_, origin_.x, origin_.y, kRankGlyphs);
  std::string text = recog_.ReadText(wide.left, wide.top, wide.right, wide.bottom,
                                     red ? kCardRed : kCardBlack, kCardFace, red ? 35 : 25);
  std::erase(text, '.');
  if (!text.empty()) {
    // Only the first character decides, and a letter replaces the whole text: "Q" becomes "12".
    // Digits pass through unchanged.
    switch (text.front()) {
      case 'J':
        text = "11";
        break;
      case 'Q':
        text = "12";
        break;
      case 'K':
        text = "13";
        break;
      case 'A':
        text = "1";
        break;
      case 'T':
        text = "10";
        break;
      default:
        break;
    }
  }
  return TextRecog::ParseNumber(text);
}

// Red or black is judged from the rank area, not the suit area, which leaves the suit area free
// for the separate colour test of the ace below.
char GameScreen::ReadSuit(const Rect& suitArea, const Rect& rankArea, int rank) {
  const bool red = IsRed(rankArea, 35);
  recog_.SetContext(window_, origin_.x, origin_.y, kSuitGlyphs);
  const Rect wide = Widened(suitArea, 1, 0);
  std::string text = recog_.ReadText(wide.left, wide.top, wide.right, wide.bottom,
                                     red ? kCardRed : kCardBlack, kCardFace, red ? 35 : 25);
  std::erase(text, '.');
  if (!text.empty()) return text.front();
  // A red ace whose suit glyph is not recognised: the game's hearts ace.
  if (red && rank == 1) {
    // Hearts is the answer only if not one pixel of the suit area lies within 25 of the card red;
    // a single such pixel leaves the suit unknown.
    return CountColourInRegion(images_, window_, kCardRed, wide.left, wide.top, wide.right,
                               wide.bottom, 25) == 0
               ? 'H'
               : kUnknownSuit;
  }
  return kUnknownSuit;
}

}  // namespace tallowin
