#include "engine/board_state.h"

namespace tallowin {

BoardState BoardStateOf(const Position& position, const SeenCards& seen) {
  BoardState state;
  CardBoard& board = state.board;
  ResetDeck(board);
  // Tableau first and the waste last: a card given twice ends where it was
  // given last, as a second read of it would record it.
  auto show = [&board](const CardFace& face, int row, int col) {
    const int index = CardIndex(face);
    if (index < 0) return;
    Card& card = board[index];
    card.row = row;
    card.col = col;
    card.visible = true;
  };
  for (int s = 0; s < kTableauSlots; ++s) {
    const SlotContent& slot = position.tableau[static_cast<std::size_t>(s)];
    const TableauPlace place = kTableauShape[static_cast<std::size_t>(s)];
    if (slot.state == SlotState::kFaceUp) show(slot.card, place.row, place.col);
    if (slot.state == SlotState::kFaceDown) state.faceDown |= std::uint32_t{1} << s;
  }
  if (position.waste) {
    show(*position.waste, -1, -1);
    const int index = CardIndex(*position.waste);
    if (index >= 0) board[index].pivot = true;
  }
  for (int i = 0; i < board.size(); ++i) {
    if (seen.Seen(i) || board[i].visible) board[i].seen = board[i].placed = true;
  }
  state.wasteRead = position.waste && CardIndex(*position.waste) >= 0;
  state.stock = position.stock;
  state.wildInHand = position.wildInHand;
  return state;
}

}  // namespace tallowin
