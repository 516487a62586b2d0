#include "controller/timer_loop.h"

#include <algorithm>

namespace tallowin {

namespace {

// Milliseconds from `now` until `due`, negative when past; safe across a wrap
// of the tick counter.
std::int32_t Until(std::uint32_t due, std::uint32_t now) {
  return static_cast<std::int32_t>(due - now);
}

}  // namespace

void TimerLoop::Set(int id, std::uint32_t periodMs) {
  timers_[id] = Timer{periodMs, host_.TickCount() + periodMs};
}

void TimerLoop::Kill(int id) {
  timers_.erase(id);
}

void TimerLoop::Run(const std::function<void(int)>& fire, const std::function<bool()>& stop,
                    std::uint32_t sliceMs) {
  while (!stop()) {
    const std::uint32_t now = host_.TickCount();
    auto next = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      if (next == timers_.end() || Until(it->second.due, now) < Until(next->second.due, now))
        next = it;
    }
    const std::int32_t wait =
        next == timers_.end() ? static_cast<std::int32_t>(sliceMs) : Until(next->second.due, now);
    if (wait > 0) {
      host_.Sleep(std::min<std::uint32_t>(static_cast<std::uint32_t>(wait), sliceMs));
      continue;
    }
    // The next period counts from now; a handler that sets or kills its own
    // timer overrides this.
    const int id = next->first;
    next->second.due = now + next->second.period;
    fire(id);
  }
}

}  // namespace tallowin
