#include "engine/engine.h"

#include <system_error>

#include "engine/expert.h"

namespace tallowin {

namespace {

// Fields of a packed move, each in one byte; -1 (no card, off the tableau)
// is kept as 0xFF.
std::uint64_t Byte(int value, int shift) {
  return std::uint64_t{static_cast<std::uint8_t>(value)} << shift;
}
int Signed(std::uint64_t bits, int shift) {
  return static_cast<std::int8_t>(static_cast<std::uint8_t>(bits >> shift));
}

}  // namespace

std::uint64_t AtomicMove::Pack(const Move& m) {
  return Byte(static_cast<int>(m.kind), 0) | Byte(m.slot, 8);
}

Move AtomicMove::Unpack(std::uint64_t bits) {
  Move m;
  m.kind = static_cast<MoveKind>(static_cast<std::uint8_t>(bits));
  m.slot = Signed(bits, 8);
  return m;
}

void Engine::RunSearchWorker() {
  nextMove_.Store(DecideMove(search_));
  searchBusy_.store(false, std::memory_order_release);
}

Engine::Engine() = default;

Engine::Engine(WorkerStarter starter) : starter_(std::move(starter)) {}

Engine::~Engine() {
  if (worker_.joinable()) worker_.join();
}

bool Engine::StartWorker() {
  if (starter_) return starter_([this] { RunSearchWorker(); });
  // The previous worker has published (no search runs): joining is at once.
  if (worker_.joinable()) worker_.join();
  try {
    worker_ = std::jthread([this] { RunSearchWorker(); });
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

void Engine::Observe(const Position& position) {
  if (lastObserved_ == position) return;
  lastObserved_ = position;
  if (position.newDeal) {
    seen_.Reset();
    search_.StreakCount.store(0);
  }
  seen_.Add(position);
}

Move Engine::GetMove(const Position& position, bool optionsChanged) {
  Observe(position);
  // One reading of the flag for the whole call: the copies below are fresh
  // exactly when no search was running at its start.
  const bool busy = SearchBusy();
  if (!busy) {
    search_.state = BoardStateOf(position, seen_);
    search_.rules = rules_;
  }

  const BoardState& state = search_.state;
  const Card top = FindPivot(state.board);
  const int seen = CountSeen(state.board);
  const Searched now{state.stock, state.wildInHand, state.wasteRead};
  // A new deal is searched even when it happens to look like the last one.
  const bool changed = lastSearched_ != now || seen != lastSeen_ || top.rank != lastTop_.rank ||
                       top.suit != lastTop_.suit || position.newDeal || optionsChanged;

  if (!busy && changed) {
    lastSearched_ = now;
    lastSeen_ = seen;
    lastTop_ = top;
    nextMove_.Store(Move{});
    ++searchesStarted_;
    searchBusy_.store(true, std::memory_order_release);
    if (!StartWorker()) searchBusy_.store(false, std::memory_order_release);
  }
  return NextMove();
}

}  // namespace tallowin
