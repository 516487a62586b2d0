#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "engine/card.h"
#include "engine/search.h"

namespace tallowin {

// What the controller clicks next: element indexes 0..10 (that element's
// rectangle) or PlayMoveCommand (MovePoint). At most one entry.
using CommandList = std::vector<int>;
inline constexpr int PlayMoveCommand = 16;

// A point read and written as one 64-bit atomic value, so that a reader on
// another thread never sees one coordinate of the old point and one of the new.
class AtomicPoint {
 public:
  Point Load() const { return Unpack(bits_.load(std::memory_order_acquire)); }
  void Store(Point p) { bits_.store(Pack(p), std::memory_order_release); }

 private:
  static std::uint64_t Pack(Point p) {
    return (std::uint64_t{static_cast<std::uint32_t>(p.x)} << 32) | static_cast<std::uint32_t>(p.y);
  }
  static Point Unpack(std::uint64_t v) {
    return Point{static_cast<int>(static_cast<std::uint32_t>(v >> 32)),
                 static_cast<int>(static_cast<std::uint32_t>(v))};
  }
  std::atomic<std::uint64_t> bits_{Pack(Point{-1, -1})};
};

// Decides when the position has changed, runs the move search on a worker
// thread, and answers the controller at once. Owns everything the search and
// its worker share; one per program.
class Engine {
 public:
  // Starts `job` on a new thread and returns false when that is impossible.
  // The default starts a detached thread; tests may run the job elsewhere.
  using WorkerStarter = std::function<bool(std::function<void()> job)>;

  Engine();
  explicit Engine(WorkerStarter starter);
  // Waits for a running search to publish: the worker reads the engine's
  // search state, so it must never outlive the engine that started it.
  virtual ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // `state` is the screen state just read; `optionsChanged` forces one new
  // search (the caller consumes its flag with this call). User-interface
  // thread only.
  CommandList GetMove(const std::string& state, bool optionsChanged = false);

  // The wild-card rules and the fallback points for the searches to come.
  // User-interface thread; the move request hands them to the worker
  // together with the board, while no search runs.
  void SetRules(const SearchRules& rules) { rules_ = rules; }
  void SetFallbackPoints(const FallbackPoints& points) { points_ = points; }

  // The click decided by the last finished search, (-1, -1) for none. Read
  // and written as one unit, so any thread may read it.
  Point MovePoint() const { return movePoint_.Load(); }
  // A search worker runs.
  bool SearchBusy() const { return searchBusy_.load(std::memory_order_acquire); }
  // Searches started so far: MovePoint belongs to the last of them.
  std::uint64_t SearchesStarted() const { return searchesStarted_; }
  // Tableau cards played since the last draw; the board reader resets it
  // when a new deal shows.
  std::atomic<int>& StreakCount() { return search_.StreakCount; }

 private:
  // The worker's whole job: search, publish the move point, clear the busy
  // flag. Touches nothing of the engine after that.
  void RunSearchWorker();

  WorkerStarter starter_;
  SearchRules rules_;
  FallbackPoints points_;
  std::string lastState_;
  std::uint64_t searchesStarted_ = 0;
  int lastSeen_ = 0;
  Card lastTop_;
  SearchContext search_;  // written here only while no search runs
  AtomicPoint movePoint_;
  // Set and cleared with release, read with acquire: what one side wrote
  // before changing it is visible to the other.
  std::atomic<bool> searchBusy_{false};
};

}  // namespace tallowin
