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
  return Byte(static_cast<int>(m.kind), 0) | Byte(m.card, 8) | Byte(m.row, 16) | Byte(m.col, 24) |
         Byte(m.element, 32);
}

Move AtomicMove::Unpack(std::uint64_t bits) {
  Move m;
  m.kind = static_cast<MoveKind>(static_cast<std::uint8_t>(bits));
  m.card = Signed(bits, 8);
  m.row = Signed(bits, 16);
  m.col = Signed(bits, 24);
  m.element = static_cast<ScreenElement>(Signed(bits, 32));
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

Move Engine::GetMove(const Reading& reading, bool optionsChanged) {
  // One reading of the flag for the whole call: the copies below are fresh
  // exactly when no search was running at its start.
  const bool busy = SearchBusy();
  if (!busy) {
    search_.elements = reading.elements;
    search_.SearchBoard = reading.board;
    search_.rules = rules_;
  }

  const CardBoard& board = search_.SearchBoard;
  const Card top = FindPivot(board);
  const int seen = CountSeen(board);
  const bool changed = lastElements_ != search_.elements || seen != lastSeen_ ||
                       top.rank != lastTop_.rank || top.suit != lastTop_.suit || optionsChanged;

  if (const std::optional<ScreenElement> dialog = reading.elements.FirstDialog()) {
    lastElements_.reset();
    return Move::Click(*dialog);
  }

  if (!busy && changed) {
    lastElements_ = search_.elements;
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
