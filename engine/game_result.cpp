#include "engine/game_result.h"

#include <bit>

#include "engine/expert.h"

namespace tallowin {

namespace {

// Plays positions through to the end; the few cards of a last reading need
// far fewer.
constexpr int kSolveBudget = 20'000;

std::optional<ExpertView> ViewOf(const CardBoard& board, const Position& position) {
  BoardState state = BoardStateOf(position, SeenCards{});
  state.board = board;
  return ReadExpertView(state);
}

}  // namespace

int ReadCardsLeft(const CardBoard& board, const Position& position) {
  const std::optional<ExpertView> view = ViewOf(board, position);
  return view ? std::popcount(view->faceUp | view->faceDown) : CountTableauVisible(board);
}

GameResult ReadGameResult(const CardBoard& board, const Position& position, bool wrap) {
  const std::optional<ExpertView> view = ViewOf(board, position);
  if (!view) return {false, CountTableauVisible(board)};
  const int left = std::popcount(view->faceUp | view->faceDown);
  if (left == 0) return {true, 0};
  if (view->faceDown == 0) {
    // Wild cards in hand do not count: a player who still holds one may give
    // the deal up rather than play it, while a wild card that was played
    // shows as the waste top of the next reading.
    const Table table(view->rank, view->faceUp, nullptr, 0, view->waste, 0, wrap);
    if (table.Solvable(kSolveBudget)) return {true, 0};
  }
  return {false, left};
}

}  // namespace tallowin
