#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>

#include "engine/card.h"
#include "engine/move.h"
#include "engine/position.h"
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
// the search and its worker share, and what it remembers of the deal from
// position to position: the cards seen since it began and the streak.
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

  // The move for a position of the game (observed first, see Observe). When
  // the position changed since the last search (or `optionsChanged` forces
  // it), a new search starts and the answer is no move until it is over;
  // when it did not change, the answer is the last search's move.
  // User-interface thread only.
  Move GetMove(const Position& position, bool optionsChanged = false);

  // A position the game showed: its cards count as seen, and a new deal
  // forgets the last one's cards and restarts the streak. Observing the same
  // position twice in a row changes nothing, so a position may be observed
  // when read and again when its move is asked for.
  void Observe(const Position& position);

  // The game showed something other than a position (a dialog, its screen
  // between deals): the next position is searched afresh even when it looks
  // the same as the last.
  void PositionLost() { lastSearched_.reset(); }

  // The rules for the searches to come. User-interface thread; the move
  // request hands them to the worker together with the board.
  void SetRules(const SearchRules& rules) { rules_ = rules; }
  const SearchRules& Rules() const { return rules_; }

  // The move decided by the last finished search, kNone for none. Any thread.
  Move NextMove() const { return nextMove_.Load(); }
  // A search worker runs.
  bool SearchBusy() const { return searchBusy_.load(std::memory_order_acquire); }
  // Searches started so far: NextMove belongs to the last of them.
  std::uint64_t SearchesStarted() const { return searchesStarted_; }
  // Tableau cards played since the last draw.
  int StreakCount() const { return search_.StreakCount.load(); }
  // The cards seen since the deal began.
  const SeenCards& Seen() const { return seen_; }

 private:
  // The worker's whole job: search, publish the move, clear the busy flag.
  void RunSearchWorker();
  bool StartWorker();

  // What the change test compares: the last search's position, beyond its
  // cards the seen count and the waste top.
  struct Searched {
    StockState stock;
    bool wildInHand;
    bool wasteRead;
    friend bool operator==(const Searched&, const Searched&) = default;
  };

  WorkerStarter starter_;
  SearchRules rules_;
  SeenCards seen_;
  std::optional<Position> lastObserved_;
  std::optional<Searched> lastSearched_;  // none: the next position is a change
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
