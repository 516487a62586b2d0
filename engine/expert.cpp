#include "engine/expert.h"

#include <algorithm>
#include <bit>

namespace tallowin {

namespace {

// Rollouts per decision, shared out among the candidates: enough to tell a
// few percent apart, few enough to decide within a few milliseconds. More
// does not pay: four times the samples, a tree over the cards each move
// turns up (up to 160,000 samples a decision) and a stronger quick player
// each changed the deals won by no more than a new sample seed alone does
// (one or two in a hundred).
constexpr int kRolloutBudget = 3000;
constexpr int kMinSamples = 100;
constexpr int kMaxSamples = 1000;
// The first samples are also solved with every card known. That sees the
// moves that lose outright, which the quick player often cannot tell from
// good ones. A losing sample can take long to prove, so each solve and the
// whole decision have a budget of positions; once the decision's is spent,
// the samples solved so far stand for the rest.
constexpr int kSolvedSamples = 200;
constexpr int kSolveBudget = 6000;
constexpr int kDecisionSolveBudget = 600000;

constexpr std::uint32_t Bit(int i) {
  return std::uint32_t{1} << i;
}

// splitmix64: small, fast, and the same sequence on every machine.
class SampleRandom {
 public:
  explicit SampleRandom(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in 0..n-1 for small n.
  int Below(int n) {
    return static_cast<int>((Next() >> 32) * static_cast<std::uint64_t>(n) >> 32);
  }

 private:
  std::uint64_t state_;
};

std::uint64_t ViewSeed(const ExpertView& view) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  auto mix = [&h](std::uint64_t v) {
    h ^= v;
    h *= 0x100000001B3ull;
  };
  for (std::uint32_t rest = view.faceUp; rest != 0; rest &= rest - 1) {
    const int s = std::countr_zero(rest);
    mix(static_cast<std::uint64_t>(s) << 8 | view.rank[static_cast<std::size_t>(s)]);
  }
  mix(view.faceUp);
  mix(view.faceDown);
  for (std::uint8_t r : view.unseen) mix(r);
  mix(static_cast<std::uint64_t>(view.stockLeft));
  mix(static_cast<std::uint64_t>(view.waste));
  mix(static_cast<std::uint64_t>(view.wilds));
  return h;
}

bool IsRank(int rank) {
  return rank >= 1 && rank <= 13;
}

struct Tally {
  int move = kNoMove;
  int wins = 0;
  int solved = 0;
  long cardsLeft = 0;
};

}  // namespace

std::optional<ExpertView> ReadExpertView(const BoardState& state, bool wrap) {
  const CardBoard& board = state.board;
  if (board.size() != kDeckSize) return std::nullopt;
  const Card pivot = FindPivot(board);
  if (!state.wasteRead) return std::nullopt;
  if (!IsRank(pivot.rank) && pivot.rank != kWildRank) return std::nullopt;

  ExpertView view;
  view.wrap = wrap;
  view.stockDraws = state.stock == StockState::kDraws;
  if (state.stock == StockState::kUnknown) return std::nullopt;
  view.waste = pivot.rank == kWildRank ? Table::kWildWaste : pivot.rank;
  view.wilds = state.wildInHand ? 1 : 0;

  for (int i = 0; i < kDeckSize - 1; ++i) {
    const Card& card = board[i];
    if (!card.seen) view.unseen.push_back(static_cast<std::uint8_t>(card.rank));
    if (!card.visible || card.pivot) continue;
    const int slot = TableauSlot(card.row, card.col);
    if (slot < 0 || !IsRank(card.rank) || (view.faceUp & Bit(slot))) return std::nullopt;
    view.faceUp |= Bit(slot);
    view.rank[static_cast<std::size_t>(slot)] = static_cast<std::uint8_t>(card.rank);
    view.card[static_cast<std::size_t>(slot)] = i;
  }
  if (board[kDeckSize - 1].visible && !board[kDeckSize - 1].pivot) return std::nullopt;

  // A slot holds a card while it shows one, the game reports it face down, or
  // a card in front of it is still there; slots come front row first, so one
  // pass settles them all.
  std::uint32_t occupied = view.faceUp | (state.faceDown & ~view.faceUp);
  for (int s = 0; s < kTableauSlots; ++s) {
    const bool covered = (occupied & SlotCovers(s)) != 0;
    if (covered && (view.faceUp & Bit(s))) return std::nullopt;  // a face behind a card
    if (covered) occupied |= Bit(s);
  }
  view.faceDown = occupied & ~view.faceUp;

  // Every card never read is face down or still in the stock.
  const int faceDown = std::popcount(view.faceDown);
  const int unseen = static_cast<int>(view.unseen.size());
  if (unseen < faceDown) return std::nullopt;
  view.stockLeft = view.stockDraws ? unseen - faceDown : 0;
  if (view.stockDraws && (view.stockLeft <= 0 || view.stockLeft > kStockCards)) return std::nullopt;
  return view;
}

ExpertChoice DecideExpert(const ExpertView& view) {
  // The face-down slots are present with no rank: the quick player's scores
  // count the cards a play turns up.
  const Table now(view.rank, view.faceUp | view.faceDown, nullptr, 0, view.waste, view.wilds,
                  view.wrap);
  std::vector<Tally> tallies;
  std::vector<std::pair<int, int>> plays;  // (quick player's score, slot)
  for (std::uint32_t rest = now.Playable(); rest != 0; rest &= rest - 1) {
    const int s = std::countr_zero(rest);
    plays.emplace_back(-now.PlayScore(s), s);
  }
  std::sort(plays.begin(), plays.end());
  // Ties go to the first candidate: the quick player's favourite play, then a
  // draw, and the wild card last.
  for (const auto& play : plays) tallies.push_back({play.second});
  if (view.stockLeft > 0) tallies.push_back({kDrawMove});
  // The wild card only when no card plays: with a play at hand it is never
  // the better spend.
  if (plays.empty() && view.wilds > 0 && view.waste != Table::kWildWaste) {
    tallies.push_back({kWildMove});
  }

  ExpertChoice choice;
  choice.candidates = static_cast<int>(tallies.size());
  if (tallies.empty()) return choice;
  if (tallies.size() == 1) {
    choice.move = tallies.front().move;
    return choice;
  }

  const int samples = std::clamp(kRolloutBudget / choice.candidates, kMinSamples, kMaxSamples);
  SampleRandom random(ViewSeed(view));
  std::vector<std::uint8_t> cards = view.unseen;
  const int hidden = std::popcount(view.faceDown);
  LostPositions lost;
  int solveBudget = kDecisionSolveBudget;
  int solvedSamples = 0;
  for (int k = 0; k < samples; ++k) {
    for (int i = static_cast<int>(cards.size()) - 1; i > 0; --i) {
      std::swap(cards[static_cast<std::size_t>(i)],
                cards[static_cast<std::size_t>(random.Below(i + 1))]);
    }
    std::array<std::uint8_t, kTableauSlots> ranks = view.rank;
    std::size_t next = 0;
    for (std::uint32_t rest = view.faceDown; rest != 0; rest &= rest - 1) {
      ranks[static_cast<std::size_t>(std::countr_zero(rest))] = cards[next++];
    }
    const Table sample(ranks, view.faceUp | view.faceDown, cards.data() + hidden, view.stockLeft,
                       view.waste, view.wilds, view.wrap);
    // All candidates of a sample are solved or none, so that they compare.
    const bool solve = k < kSolvedSamples && solveBudget > 0;
    solvedSamples += solve;
    for (Tally& tally : tallies) {
      Table table = sample;
      table.Apply(tally.move);
      if (solve) {
        int budget = std::min(kSolveBudget, solveBudget);
        const int before = budget;
        tally.solved += table.Solvable(budget, lost);
        solveBudget -= before - std::max(budget, 0);
      }
      tally.wins += table.PlayOut();
      tally.cardsLeft += table.CardsLeft();
    }
  }

  // The two win counts weigh the same, each as a share of its samples.
  auto score = [&](const Tally& t) {
    return static_cast<long>(t.wins) * std::max(solvedSamples, 1) +
           static_cast<long>(t.solved) * samples;
  };
  const Tally* best = &tallies.front();
  for (const Tally& tally : tallies) {
    if (score(tally) > score(*best) ||
        (score(tally) == score(*best) && tally.cardsLeft < best->cardsLeft)) {
      best = &tally;
    }
  }
  choice.move = best->move;
  choice.samples = samples;
  return choice;
}

ExpertOutcome RunExpert(SearchContext& context) {
  const std::optional<ExpertView> view = ReadExpertView(context.state, context.rules.wrap);
  const ExpertChoice choice = view ? DecideExpert(*view) : ExpertChoice{};
  if (choice.move == kNoMove) return ExpertOutcome{RunSearch(context).move, 0};

  ExpertOutcome outcome;
  outcome.samples = choice.samples;
  const Card pivot = FindPivot(context.state.board);
  const Table now(view->rank, view->faceUp, nullptr, 0, view->waste, view->wilds, view->wrap);
  // The streak count follows the same rule as the plain search's: one more
  // for each new waste top while a card can be played, none after a draw.
  if (now.Playable() != 0 &&
      (pivot.rank != context.lastPivot.rank || pivot.suit != context.lastPivot.suit)) {
    context.StreakCount.fetch_add(1);
  }
  if (choice.move == kDrawMove) {
    outcome.move = Move::Draw();
    context.StreakCount.store(0);
  } else if (choice.move == kWildMove) {
    outcome.move = Move::Wild();
  } else {
    outcome.move = Move::PlayCard(choice.move);
  }
  context.lastPivot = pivot;
  return outcome;
}

Move DecideMove(SearchContext& context) {
  return context.rules.expert ? RunExpert(context).move : RunSearch(context).move;
}

}  // namespace tallowin
