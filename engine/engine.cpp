#include "engine/engine.h"

#include <chrono>
#include <system_error>
#include <thread>

#include "engine/screen_state.h"
#include "engine/search.h"
#include "settings/program_settings.h"

namespace tallowin {

AtomicPoint MovePoint;
std::atomic<bool> SearchBusy{false};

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

void RunSearchWorker() {
  MovePoint.Store(Search());
  SearchBusy.store(false, std::memory_order_release);
}

Engine::Engine() : Engine(StartDetachedThread) {}

Engine::Engine(WorkerStarter starter) : starter_(std::move(starter)) {}

Engine::~Engine() {
  while (SearchBusy.load(std::memory_order_acquire)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

CommandList Engine::GetMove(const std::string& state) {
  // One reading for the whole call: the copies below are fresh exactly when
  // no search was running at its start.
  const bool busy = SearchBusy.load(std::memory_order_acquire);
  if (!busy) {
    SetSearchState(state.c_str());
    SearchBoard = LiveBoard;
  }

  const Card top = FindPivot(SearchBoard);
  const int seen = CountSeen(SearchBoard);
  bool changed = lastState_ != SearchState() || seen != lastSeen_ || top.rank != lastTop_.rank ||
                 top.suit != lastTop_.suit;
  if (OptionsChanged) {
    OptionsChanged = false;
    changed = true;
  }

  for (int i = 0; i < kDialogElementCount; ++i) {
    if (IsPresent(state, static_cast<ScreenElement>(i))) {
      lastState_.clear();
      return {i};
    }
  }

  if (!busy && changed) {
    lastState_ = SearchState();
    lastSeen_ = seen;
    lastTop_ = top;
    MovePoint.Store(kNoPoint);
    SearchBusy.store(true, std::memory_order_release);
    if (!starter_(RunSearchWorker)) SearchBusy.store(false, std::memory_order_release);
  }

  const Point move = MovePoint.Load();
  if (move.x > -1 && move.y > -1) return {PlayMoveCommand};
  return {};
}

}  // namespace tallowin
