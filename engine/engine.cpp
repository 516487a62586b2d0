#include "engine/engine.h"

#include <chrono>
#include <system_error>
#include <thread>

#include "engine/expert.h"
#include "engine/screen_state.h"
#include "engine/search.h"

namespace tallowin {

namespace {

bool StartDetachedThread(std::function<void()> job) {
  try {
    std::thread(std::move(job)).detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

}  // namespace

void Engine::RunSearchWorker() {
  movePoint_.Store(DecideMove(search_));
  searchBusy_.store(false, std::memory_order_release);
}

Engine::Engine() : Engine(StartDetachedThread) {}

Engine::Engine(WorkerStarter starter) : starter_(std::move(starter)) {}

Engine::~Engine() {
  while (SearchBusy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

CommandList Engine::GetMove(const std::string& state, bool optionsChanged) {
  // One reading for the whole call: the copies below are fresh exactly when
  // no search was running at its start.
  const bool busy = SearchBusy();
  if (!busy) {
    search_.SetState(state);
    search_.SearchBoard = LiveBoard;
    search_.points = points_;
    search_.rules = rules_;
  }

  const CardBoard& board = search_.SearchBoard;
  const Card top = FindPivot(board);
  const int seen = CountSeen(board);
  const bool changed = lastState_ != search_.State() || seen != lastSeen_ ||
                       top.rank != lastTop_.rank || top.suit != lastTop_.suit || optionsChanged;

  for (int i = 0; i < kDialogElementCount; ++i) {
    if (IsPresent(state, static_cast<ScreenElement>(i))) {
      lastState_.clear();
      return {i};
    }
  }

  if (!busy && changed) {
    lastState_ = search_.State();
    lastSeen_ = seen;
    lastTop_ = top;
    movePoint_.Store(kNoPoint);
    ++searchesStarted_;
    searchBusy_.store(true, std::memory_order_release);
    if (!starter_([this] { RunSearchWorker(); })) {
      searchBusy_.store(false, std::memory_order_release);
    }
  }

  const Point move = MovePoint();
  if (move.x > -1 && move.y > -1) return {PlayMoveCommand};
  return {};
}

}  // namespace tallowin
