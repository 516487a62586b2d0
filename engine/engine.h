#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>

#include "engine/card.h"
#include "engine/move.h"
#include "engine/reading.h"
#include "engine/search.h"

namespace tallowin {

// A move read and written as one 64-bit atomic value, so that a reader on
// another thread never sees half of the old move and half of the new.
class AtomicMove {
 public:
  Move Load() const { return Unpack(bits_.load(std::memory_order_acquire)); }
  void Store(const Move& move) { bits_.store(Pack(move), std::memory_order_release); }

 private:
  static std::uint64_t Pack(const Move& m);
  static Move Unpack(std::uint64_t bits);
  std::atomic<std::uint64_t> bits_{Pack(Move{})};
};

// Decides when the position has changed, runs the move search on a worker
// thread that it owns, and answers the controller at once. Owns everything
// the search and its worker share, the streak counter among them.
class Engine {
 public:
  // Starts `job` elsewhere and returns false when that is impossible; tests
  // use it to hold or run searches themselves.
  using WorkerStarter = std::function<bool(std::function<void()> job)>;

  // Searches on a worker thread of the engine's own.
  Engine();
  explicit Engine(WorkerStarter starter);
  // Waits for the engine's own worker to finish its search (a search is
  // bounded); the worker reads the engine's state, so it never outlives it.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The move for a reading of the game. A button or dialog that shows is
  // answered at once. Otherwise, when the position changed since the last
  // search (or `optionsChanged` forces it), a new search starts and the
  // answer is no move until it is over; when it did not change, the answer
  // is the last search's move. User-interface thread only.
  Move GetMove(const Reading& reading, bool optionsChanged = false);

  // The rules for the searches to come. User-interface thread; the move
  // request hands them to the worker together with the board.
  void SetRules(const SearchRules& rules) { rules_ = rules; }

  // A new deal showed: the streak of tableau plays starts again.
  void StartNewDeal() { search_.StreakCount.store(0); }

  // The move decided by the last finished search, kNone for none. Any thread.
  Move NextMove() const { return nextMove_.Load(); }
  // A search worker runs.
  bool SearchBusy() const { return searchBusy_.load(std::memory_order_acquire); }
  // Searches started so far: NextMove belongs to the last of them.
  std::uint64_t SearchesStarted() const { return searchesStarted_; }
  // Tableau cards played since the last draw.
  int StreakCount() const { return search_.StreakCount.load(); }

 private:
  // The worker's whole job: search, publish the move, clear the busy flag.
  void RunSearchWorker();
  bool StartWorker();

  WorkerStarter starter_;
  SearchRules rules_;
  std::optional<ScreenElements> lastElements_;  // none: the next reading is a change
  std::uint64_t searchesStarted_ = 0;
  int lastSeen_ = 0;
  Card lastTop_;
  SearchContext search_;  // written here only while no search runs
  AtomicMove nextMove_;
  // Set and cleared with release, read with acquire: what one side wrote
  // before changing it is visible to the other.
  std::atomic<bool> searchBusy_{false};
  // Last member: destroyed (joined) first, while all it reads still lives.
  std::jthread worker_;
};

}  // namespace tallowin
