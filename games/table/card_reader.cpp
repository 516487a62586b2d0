/*
 * Turns the card corners of a captured frame into ranks and suits and records them on the board.
 * ReadCards walks the tableau slots and then the waste top; both go through ReadSlot, which reads
 * the rank first and tries the suit only when a rank came out. The ink colour found by IsRed picks
 * the text colour and tolerance for the recogniser. Positions are worked out from the origin, so
 * the frame and the origin must come from the same locate pass.
 */
#include "games/table/card_reader.h"

#include <algorithm>
#include <string>

#include "engine/tableau.h"
#include "games/board_recording.h"
#include "games/table/element_checks.h"
#include "games/table/table_geometry.h"
#include "vision/image.h"

namespace tallowin {

namespace {

constexpr Colour kCardRed = Rgb(180, 0, 0);
constexpr Colour kCardBlack = Rgb(51, 51, 51);
constexpr Colour kCardFace = Rgb(255, 255, 255);

constexpr int kRankGlyphs = 2005;
constexpr int kSuitGlyphs = 2007;

Rect Widened(const Rect& r, int dx, int dy) {
  return {r.left - dx, r.top - dy, r.right + dx, r.bottom + dy};
}

}  // namespace

// Takes more than one matching pixel, so a single stray red one does not turn a black glyph red.
bool CardReader::IsRed(const Rect& area, int tolerance) {
  return CountColourInRegion(frame_.images, frame_.window, kCardRed, area.left, area.top,
                             area.right, area.bottom, tolerance) > 1;
}

void CardReader::ReadCards(Point origin, CardBoard& board, CardPoints& points) {
  BeginTableRead(board);
  // Rows front to back: each row's test sees what was just recorded in front.
  for (const auto& [row, col] : kTableauShape) {
    const Point centre = SlotCentre(origin, row, col);
    int rank = 0;
    char suit = kUnknownSuit;
    ReadSlot(origin, centre, rank, suit);
    RecordTableauSlot(board, points, rank, suit, row, col, centre);
  }
  ReadWaste(origin, board, points);
}

// A centre of (100, 200) gives a rank area of 92..111 by 192..208, and a suit area of 92..109 by
// 209..225 directly below it. The results travel through rank and suit; true means that both were
// read.
bool CardReader::ReadSlot(Point origin, Point centre, int& rank, char& suit) {
  const Rect rankArea{centre.x - 8, centre.y - 8, centre.x + 11, centre.y + 8};
  const Rect suitArea{centre.x - 8, centre.y + 9, centre.x + 9, centre.y + 25};
  rank = ReadRank(origin, rankArea);
  // Without a rank the card is not recorded, whatever its suit.
  suit = rank != 0 ? ReadSuit(origin, suitArea, rankArea, rank) : kUnknownSuit;
  return rank != 0 && suit != kUnknownSuit;
}

void CardReader::ReadWaste(Point origin, CardBoard& board, CardPoints& points) {
  const Point centre = WasteCentre(origin);
  int rank = 0;
  char suit = kUnknownSuit;
  ReadSlot(origin, centre, rank, suit);
  // ReadSlot leaves both values unread when it finds no rank, so the picture search runs only for
  // a waste top without a readable rank.
  if (rank == 0 && suit == kUnknownSuit && FindWildCard(frame_, WasteWildArea(origin))) {
    rank = kWildRank;
    suit = kWildSuit;
  }
  RecordWasteTop(board, points, rank, suit, centre);
}

int CardReader::ReadRank(Point origin, const Rect& area) {
  const Rect wide = Widened(area, 1, 0);
  const bool red = IsRed(wide, 35);
  recog_.SetContext(frame_.window, origin.x, origin.y, kRankGlyphs);
  std::string text = recog_.ReadText(wide.left, wide.top, wide.right, wide.bottom,
                                     red ? kCardRed : kCardBlack, kCardFace, red ? 35 : 25);
  // Dots go first because the switch looks at the front character: ".J" becomes "J", then "11",
  // and parses to 11. Digits pass through the default case unchanged.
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

// The ink colour is judged from the rank's area, not from the suit glyph; the rank itself matters
// only for the red ace below.
char CardReader::ReadSuit(Point origin, const Rect& suitArea, const Rect& rankArea, int rank) {
  const bool red = IsRed(rankArea, 35);
  recog_.SetContext(frame_.window, origin.x, origin.y, kSuitGlyphs);
  const Rect wide = Widened(suitArea, 1, 0);
  std::string text = recog_.ReadText(wide.left, wide.top, wide.right, wide.bottom,
                                     red ? kCardRed : kCardBlack, kCardFace, red ? 35 : 25);
  std::erase(text, '.');
  if (!text.empty()) return text.front();
  // A red ace whose suit glyph is not recognised: the game's hearts ace.
  if (red && rank == 1) {
    return CountColourInRegion(frame_.images, frame_.window, kCardRed, wide.left, wide.top,
                               wide.right, wide.bottom, 25) == 0
               ? 'H'
               : kUnknownSuit;
  }
  return kUnknownSuit;
}

}  // namespace tallowin
