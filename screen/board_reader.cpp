// The board reader: the elements of the screen shown, and every face-up card
// of the game table.
#include <algorithm>
#include <array>
#include <initializer_list>

#include "controller/input.h"
#include "engine/card.h"
#include "engine/search.h"
#include "screen/game_screen.h"
#include "screen/image.h"

namespace tallowin {

namespace {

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
constexpr std::array<Slot, 28> kSlots = {{
    {0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 9},
    {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {2, 0},
    {2, 1}, {2, 3}, {2, 4}, {2, 6}, {2, 7}, {3, 0}, {3, 3}, {3, 6},
}};

// A template check: the pictures tried in order in one area (0: none), with
// the tolerance and mismatch percentage (-1: exact) of the search.
struct Check {
  std::array<int, 2> pictures;
  int tolerance;
  int percent;
};

bool FindAny(WindowId window, const Check& check, const Rect& area, Point& found) {
  ScopedMatchTolerance tolerance(check.tolerance);
  for (int id : check.pictures) {
    if (id == 0) continue;
    const bool hit = check.percent < 0 ? FindTemplate(window, id, found, area.left, area.top,
                                                      area.right, area.bottom)
                                       : FindTemplateFuzzy(window, id, found, area.left, area.top,
                                                           area.right, area.bottom, check.percent);
    if (hit) return true;
  }
  return false;
}

Rect Widened(const Rect& r, int dx, int dy) {
  return {r.left - dx, r.top - dy, r.right + dx, r.bottom + dy};
}

bool IsRed(WindowId window, const Rect& area, int tolerance) {
  return CountColourInRegion(window, kCardRed, area.left, area.top, area.right, area.bottom,
                             tolerance) > 1;
}

// A slot counts only while no card in front of it shows: the two cards that
// cover it, their covers, and so on down to the front row.
bool Covered(int row, int col) {
  for (int r = row - 1, width = 2; r >= 0; --r, ++width) {
    for (int c = col; c < col + width; ++c) {
      if (IsSlotVisible(LiveBoard, r, c)) return true;
    }
  }
  return false;
}

}  // namespace

bool GameScreen::TakeGameSeen() {
  const bool seen = gameSeen_;
  gameSeen_ = false;
  return seen;
}

char GameScreen::CheckElement(int element) {
  Point found;
  bool present = false;
  switch (element) {
    case 1:
      present = FindAny(window_, {{987, 986}, 55, 20}, rects_[1], found);
      if (present) {
        rects_[1] = {found.x - 70, found.y - 15, found.x + 70, found.y + 15};
        elementPictures_[1] = Bitmap();
      }
      break;
    case 4: {
      const Rect area = rects_[4];
      if (FindAny(window_, {{991, 992}, 55, 20}, area, found)) {
        present = true;
        rects_[4] = {found.x - 90, found.y - 15, found.x + 50, found.y + 15};
      } else if (FindAny(window_, {{989, 990}, 55, 20}, area, found)) {
        present = true;
        rects_[4] = {found.x - 70, found.y - 15, found.x + 70, found.y + 15};
      }
      if (present) elementPictures_[4] = Bitmap();
      break;
    }
    case 2:
      present = FindAny(window_, {{206}, 25, 10}, rects_[2], found);
      break;
    case 10: {
      // Three looks of the button, each in its own area; the element's
      // rectangle is the area of the look that matched.
      const std::array<std::pair<int, Check>, 3> looks = {{
          {6, {{200, 201}, 25, 10}},
          {5, {{202, 203}, 25, 10}},
          {3, {{204, 205}, 55, 10}},
      }};
      for (const auto& [area, check] : looks) {
        rects_[10] = rects_[area];
        if (FindAny(window_, check, rects_[10], found)) {
          present = true;
          break;
        }
      }
      break;
    }
    case 12:
      present = FindAny(window_, {{kWildCardPicture}, 45, 25}, Widened(rects_[12], 2, 2), found);
      break;
    case 11:
      present = FindAny(window_, {{180, 191}, 45, -1}, rects_[11], found);
      break;
    case 15:
      present = FindAny(window_, {{181}, 45, -1}, rects_[15], found);
      break;
    case 13:
      present = FindAny(window_, {{179, 190}, 45, 10}, rects_[13], found);
      break;
    default:
      break;
  }
  return present ? 'X' : '.';
}

std::string GameScreen::GetScreenState() {
  if (!Locate()) return std::string(kElementCount, '.');
  if (IsPrimaryButtonDown()) return state_;

  std::string state(kElementCount, '.');
  auto check = [&](int element) {
    state[static_cast<std::size_t>(element)] = CheckElement(element);
  };
  switch (locate_.screenId) {
    case kScreenPageWithoutHouse:
      check(1);
      check(4);
      break;
    case kScreenBetweenGames:
      check(2);
      check(10);
      break;
    case kScreenGameTable: {
      gameSeen_ = true;
      for (int element : {12, 11, 15, 13}) check(element);
      // A new deal shows on the first reading with the deal marker.
      if (state[13] == 'X' && dealLatchArmed_) {
        StreakCount = 0;
        ResetDeck(LiveBoard);
        dealLatchArmed_ = false;
      } else if (state[13] == '.') {
        dealLatchArmed_ = true;
      }
      ReadCards();
      tableArea_ = {origin_.x - 234, origin_.y - 20, origin_.x + 439, origin_.y + 364};
      CaptureRegion(window_, tableArea_.left, tableArea_.top, tableArea_.right, tableArea_.bottom,
                    tablePicture_);
      if (CountTableauVisible(LiveBoard) == 0) state[15] = '.';
      break;
    }
    default:
      break;
  }

  for (int i = 0; i < kElementCount; ++i) {
    const std::size_t index = static_cast<std::size_t>(i);
    if (state[index] == 'X' && elementPictures_[index].Empty()) {
      const Rect& r = rects_[index];
      CaptureRegion(window_, r.left, r.top, r.right, r.bottom, elementPictures_[index]);
    }
  }
  state_ = state;
  return state;
}

bool GameScreen::ReadSlot(Point centre, int& rank, char& suit) {
  const Rect rankArea{centre.x - 8, centre.y - 8, centre.x + 11, centre.y + 8};
  const Rect suitArea{centre.x - 8, centre.y + 9, centre.x + 9, centre.y + 25};
  rank = ReadRank(rankArea);
  // Without a rank the card is not recorded, whatever its suit.
  suit = rank != 0 ? ReadSuit(suitArea, rankArea, rank) : '.';
  return rank != 0 && suit != '.';
}

void GameScreen::ReadCards() {
  ClearVisible(LiveBoard);
  ClearPivot(LiveBoard);
  // Rows front to back: each row's test sees what was just recorded in front.
  for (const auto& [row, col] : kSlots) {
    const Point start = kRowStart[static_cast<std::size_t>(row)];
    const Point centre{origin_.x + start.x + kColumnPitch * col, origin_.y + start.y};
    int rank = 0;
    char suit = '.';
    const bool readable = ReadSlot(centre, rank, suit);
    if (row == 0 || (readable && !Covered(row, col))) {
      SetCardPlace(LiveBoard, rank, suit, row, col, centre.x, centre.y);
    }
  }
  ReadWaste();
}

void GameScreen::ReadWaste() {
  const Point centre{origin_.x + kWasteCentre.x, origin_.y + kWasteCentre.y};
  int rank = 0;
  char suit = '.';
  ReadSlot(centre, rank, suit);
  if (rank == 0 && suit == '.') {
    Point found;
    const Rect area{origin_.x + 75, origin_.y + 280, origin_.x + 130, origin_.y + 337};
    if (FindAny(window_, {{kWildCardPicture}, 45, 25}, area, found)) {
      rank = kWildRank;
      suit = kWildSuit;
    }
  }
  SetCardPlace(LiveBoard, rank, suit, -1, -1, centre.x, centre.y);
  SetPivot(LiveBoard, rank, suit);
}

int GameScreen::ReadRank(const Rect& area) {
  const Rect wide = Widened(area, 1, 0);
  const bool red = IsRed(window_, wide, 35);
  recog_.SetContext(window_, origin_.x, origin_.y, kRankGlyphs);
  std::string text =
      recog_.ReadText(wide.left, wide.top, wide.right, wide.bottom, red ? kCardRed : kCardBlack,
                      kCardFace, false, red ? 35 : 25, 1, true, false);
  std::erase(text, '.');
  if (!text.empty()) {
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

char GameScreen::ReadSuit(const Rect& suitArea, const Rect& rankArea, int rank) {
  const bool red = IsRed(window_, rankArea, 35);
  recog_.SetContext(window_, origin_.x, origin_.y, kSuitGlyphs);
  const Rect wide = Widened(suitArea, 1, 0);
  std::string text =
      recog_.ReadText(wide.left, wide.top, wide.right, wide.bottom, red ? kCardRed : kCardBlack,
                      kCardFace, false, red ? 35 : 25, 1, true, false);
  std::erase(text, '.');
  if (!text.empty()) return text.front();
  // A red ace whose suit glyph is not recognised: the game's hearts ace.
  if (red && rank == 1) {
    return CountColourInRegion(window_, kCardRed, wide.left, wide.top, wide.right, wide.bottom,
                               25) == 0
               ? 'H'
               : '.';
  }
  return '.';
}

}  // namespace tallowin
