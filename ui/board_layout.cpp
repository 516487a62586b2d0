#include "ui/board_layout.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "engine/tableau.h"

namespace tallowin {

namespace {
constexpr int kMarkerHalf = 12;  // the marker picture is 23 x 23
constexpr int kMargin = 3;
}  // namespace

BoardLayout::BoardLayout(Point size) : size_(size) {
  // Ten cards side by side fill the width; a card is a little taller than
  // it is wide, as the games draw theirs.
  step_ = std::max(4, (size.x - 2 * kMargin) / 10);
  card_ = {step_ - 1, std::max(6, std::min(step_ * 3 / 2, (size.y - 3 * kMargin) * 2 / 7))};
  origin_ = {(size.x - 10 * step_) / 2, kMargin};
  // The stock, the waste and the wild card in a row under the tableau.
  const int top = origin_.y + card_.y * 5 / 2 + kMargin * 2;
  const int middle = size.x / 2;
  stock_ = {middle - 2 * step_, top, middle - 2 * step_ + card_.x, top + card_.y};
  waste_ = {middle - step_ / 2, top, middle - step_ / 2 + card_.x, top + card_.y};
  wild_ = {middle + step_, top, middle + step_ + card_.x, top + card_.y};
  note_ = {kMargin, top + card_.y + kMargin, size.x - kMargin, size.y - kMargin};
}

Rect BoardLayout::Slot(int slot) const {
  if (slot < 0 || slot >= kTableauSlots) return {};
  const TableauPlace place = kTableauShape[static_cast<std::size_t>(slot)];
  // Each row behind is half a step to the right and half a card higher.
  const int left = origin_.x + place.col * step_ + place.row * step_ / 2;
  const int top = origin_.y + (3 - place.row) * card_.y / 2;
  return {left, top, left + card_.x, top + card_.y};
}

Rect BoardLayout::MovePlace(const Move& move) const {
  switch (move.kind) {
    case MoveKind::kCard:
      return Slot(move.slot);
    case MoveKind::kDraw:
      return stock_;
    case MoveKind::kWild:
      return wild_;
    case MoveKind::kNone:
      break;
  }
  return {};
}

Point BoardLayout::MarkerCentre(const Rect& place) const {
  const int x = (place.left + place.right) / 2;
  const int y = place.top + place.Height() * 3 / 4;
  return {std::clamp(x, kMarkerHalf, std::max(kMarkerHalf, size_.x - kMarkerHalf - 1)),
          std::clamp(y, kMarkerHalf, std::max(kMarkerHalf, size_.y - kMarkerHalf - 1))};
}

bool FaceRead(const CardFace& face) {
  if (face.rank == kWildRank) return true;
  const bool suit = face.suit == 'S' || face.suit == 'D' || face.suit == 'H' || face.suit == 'C';
  return face.rank >= 1 && face.rank <= 13 && suit;
}

std::string RankLabel(const CardFace& face) {
  static constexpr std::array<const char*, 14> kRanks = {"",  "A", "2", "3",  "4", "5", "6",
                                                         "7", "8", "9", "10", "J", "Q", "K"};
  if (face.rank == kWildRank) return "W";
  if (!FaceRead(face)) return "?";
  return kRanks[static_cast<std::size_t>(face.rank)];
}

std::string SuitLabel(const CardFace& face) {
  if (face.rank == kWildRank) return "\u2605";
  if (!FaceRead(face)) return "?";
  switch (face.suit) {
    case 'S':
      return "\u2660";
    case 'D':
      return "\u2666";
    case 'H':
      return "\u2665";
    default:
      return "\u2663";
  }
}

bool RedSuit(char suit) {
  return suit == 'D' || suit == 'H';
}

}  // namespace tallowin
