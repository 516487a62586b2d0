#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "engine/card.h"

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

// The click decided by the last finished search, (-1, -1) for none.
extern AtomicPoint MovePoint;
// A search worker runs. Set and cleared with release, read with acquire.
extern std::atomic<bool> SearchBusy;

// Decides when the position has changed, runs the move search on a worker
// thread, and answers the controller at once.
class Engine {
 public:
  // Starts `job` on a new thread and returns false when that is impossible.
  // The default starts a detached thread; tests may run the job elsewhere.
  using WorkerStarter = std::function<bool(std::function<void()> job)>;

  Engine();
  explicit Engine(WorkerStarter starter);
  // Waits for a running search to publish: the worker must never outlive the
  // engine that started it.
  virtual ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // `state` is the screen state just read. User-interface thread only.
  CommandList GetMove(const std::string& state);

 private:
  WorkerStarter starter_;
  std::string lastState_;
  int lastSeen_ = 0;
  Card lastTop_;
};

// The worker's whole job: search, publish MovePoint, clear SearchBusy.
void RunSearchWorker();

}  // namespace tallowin
