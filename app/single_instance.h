#pragma once

#include <functional>
#include <optional>
#include <string>

#include <wx/timer.h>

#include "platform/instance_lock.h"

namespace tallowin {

// One window per user: the first copy holds the window's lock in the runtime
// folder and listens at its bell; a later copy rings the bell and goes. With
// no runtime folder at all every copy counts as the first.
class SingleInstance {
 public:
  explicit SingleInstance(const std::string& runtimeFolder);

  bool IsFirst() const { return first_; }
  // A later copy: asks the first to come forward, waiting a little for a
  // first copy that is still starting. True when it answered.
  bool AskFirstToComeForward() const;
  // The first copy: whether a later copy asked since the last call.
  bool Asked() { return bell_ && bell_->Answer(); }

 private:
  std::string bellPath_;
  FileLock lock_;
  bool first_ = true;
  std::optional<DoorBell> bell_;
};

// Calls `comeForward` on the user-interface thread when a later copy asks.
class ComeForwardWatch : public wxTimer {
 public:
  ComeForwardWatch(SingleInstance& instance, std::function<void()> comeForward);
  void Notify() override;

 private:
  SingleInstance& instance_;
  std::function<void()> comeForward_;
};

}  // namespace tallowin
