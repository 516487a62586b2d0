#include "tools/solve/play.h"

#include <cstdio>
#include <functional>
#include <string>

#include "engine/engine.h"
#include "games/reading.h"
#include "practice/practice_game.h"

namespace tallowin {

namespace {

// Searches run at once on the calling thread: the answer is ready when
// GetMove returns, as it is for the program after its poll.
bool RunInline(std::function<void()> job) {
  job();
  return true;
}

struct DealResult {
  bool won = false;
  bool stuck = false;
  int clicks = 0;
  int misclicks = 0;
  int cardsLeft = 0;
};

DealResult PlayOne(Engine& engine, PracticeGame& game, CardBoard& board, DealLatch& dealLatch) {
  DealResult result;
  // Every click removes a card, draws one or plays a wild card, so a deal
  // ends within this many clicks unless the engine misclicks.
  const int limit = 28 + 23 + 53 + 1;
  while (!game.Won() && result.clicks < limit) {
    const Reading reading = game.ReadTable(board, dealLatch);
    const Move move = engine.GetMove(reading.position);
    if (move.IsNone()) {
      result.stuck = true;
      break;
    }
    ++result.clicks;
    const PracticeGame::Outcome outcome = game.Click(TableMovePoint(move, reading));
    if (outcome == PracticeGame::Outcome::kLost) break;
    if (outcome == PracticeGame::Outcome::kMisclick) ++result.misclicks;
  }
  result.won = game.Won();
  result.cardsLeft = game.CardsLeft();
  return result;
}

}  // namespace

PlayTotals PlayDeals(const PlayOptions& options, std::ostream& out) {
  CardBoard board;
  ResetDeck(board);

  Engine engine(RunInline);
  engine.SetRules(SearchRules{.expert = options.expert, .wrap = options.wrap});
  DealLatch dealLatch;
  PlayTotals totals;
  char line[160];
  for (int i = 0; i < options.deals; ++i) {
    const std::uint32_t seed = options.seed + static_cast<std::uint32_t>(i);
    PracticeGame game(MakeDeal(seed), options.wilds, options.wrap);
    const DealResult r = PlayOne(engine, game, board, dealLatch);
    ++totals.deals;
    totals.won += r.won;
    totals.misclicks += r.misclicks;
    totals.stuck += r.stuck;
    std::snprintf(line, sizeof line, "deal %d seed %u: %s, %d cards left, %d clicks%s\n", i + 1,
                  seed, r.won ? "won" : "lost", r.cardsLeft, r.clicks,
                  r.stuck ? ", engine had no click" : "");
    out << line;
    // The between-games screen, whose "Play Again" the table answers itself:
    // the engine sees no position until the next deal.
    engine.PositionLost();
  }
  const double rate = totals.deals > 0 ? 100.0 * totals.won / totals.deals : 0.0;
  std::snprintf(line, sizeof line,
                "played %d deals with %d wild card%s%s: won %d (%.1f%%), misclicks %d\n",
                totals.deals, options.wilds, options.wilds == 1 ? "" : "s",
                options.wrap ? "" : " and no K-A wrap", totals.won, rate, totals.misclicks);
  out << line;
  return totals;
}

}  // namespace tallowin
