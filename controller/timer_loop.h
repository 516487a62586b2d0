#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "platform/platform.h"

namespace tallowin {

// Timers by id on the host's clock, for a host without a toolkit: each fires
// every period until killed; setting a running timer gives it a new period
// from now.
class TimerLoop {
 public:
  explicit TimerLoop(HostServices& host) : host_(host) {}

  void Set(int id, std::uint32_t periodMs);
  void Kill(int id);
  bool IsSet(int id) const { return timers_.contains(id); }

  // Fires due timers through `fire`, sleeping in between, until `stop` says
  // so (asked at least every `slice` ms and after every firing).
  void Run(const std::function<void(int id)>& fire, const std::function<bool()>& stop,
           std::uint32_t sliceMs = 50);

 private:
  struct Timer {
    std::uint32_t period;
    std::uint32_t due;
  };
  HostServices& host_;
  std::map<int, Timer> timers_;
};

}  // namespace tallowin
