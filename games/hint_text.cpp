#include "games/hint_text.h"

#include <array>
#include <cstddef>

#include "engine/tableau.h"

namespace tallowin {

namespace {

std::string RankWord(int rank) {
  static constexpr std::array<const char*, 14> kWords = {
      "", "ace", "2", "3", "4", "5", "6", "7", "8", "9", "10", "jack", "queen", "king"};
  return rank >= 1 && rank <= 13 ? kWords[static_cast<std::size_t>(rank)] : "";
}

std::string SuitWord(char suit) {
  switch (suit) {
    case 'S':
      return "spades";
    case 'D':
      return "diamonds";
    case 'H':
      return "hearts";
    case 'C':
      return "clubs";
    default:
      return "";
  }
}

// Whether a face was read whole: a rank and a suit, or the wild card.
bool FaceRead(const CardFace& face) {
  return face.rank == kWildRank || (!RankWord(face.rank).empty() && !SuitWord(face.suit).empty());
}

// The card a move plays from a tableau slot; a card whose face is not known
// by its place, where the player finds it.
std::string SlotCardText(const Position& position, int slot) {
  if (slot < 0 || slot >= kTableauSlots) return "a card";
  const SlotContent& content = position.tableau[static_cast<std::size_t>(slot)];
  if (content.state == SlotState::kFaceUp && FaceRead(content.card))
    return CardFaceText(content.card);
  const TableauPlace place = kTableauShape[static_cast<std::size_t>(slot)];
  // Counted among the row's own cards: the upper rows have gaps.
  int fromLeft = 1;
  for (const TableauPlace& other : kTableauShape)
    fromLeft += other.row == place.row && other.col < place.col ? 1 : 0;
  return "the unread card at place " + std::to_string(fromLeft) + " from the left in " +
         (place.row == 0 ? std::string("the front row")
                         : "row " + std::to_string(place.row + 1) + " from the front");
}

}  // namespace

std::string CardFaceText(const CardFace& face) {
  if (face.rank == kWildRank) return "the wild card";
  if (!FaceRead(face)) return "an unread card";
  static constexpr char kLetters[] = "?A23456789TJQK";
  return "the " + RankWord(face.rank) + " of " + SuitWord(face.suit) + " (" +
         std::string{kLetters[face.rank], face.suit} + ")";
}

std::string ActionText(const GameAction& action, const Reading& reading) {
  if (action.IsButton()) {
    return action.button->startsNextDeal ? "press the game's button for the next deal"
                                         : "press the game's button";
  }
  switch (action.move.kind) {
    case MoveKind::kCard:
      return "play " + SlotCardText(reading.position, action.move.slot);
    case MoveKind::kDraw:
      return reading.position.stock == StockState::kSpent ? "end the deal: the stock is spent"
                                                          : "draw a card from the stock";
    case MoveKind::kWild:
      return "play the wild card";
    case MoveKind::kNone:
      break;
  }
  return {};
}

}  // namespace tallowin
