#include "app/single_instance.h"

#include <chrono>
#include <thread>

namespace tallowin {
namespace {

std::string InFolder(const std::string& folder, const char* name) {
  return folder.empty() ? std::string() : folder + "/" + name;
}

// How often the first copy looks for a ring; a person waits this long at most.
constexpr int kBellPollMs = 250;

}  // namespace

SingleInstance::SingleInstance(const std::string& runtimeFolder)
    : bellPath_(InFolder(runtimeFolder, kWindowBellName)) {
  if (runtimeFolder.empty()) return;
  lock_ = FileLock(InFolder(runtimeFolder, kWindowLockName));
  first_ = lock_.Held();
  if (first_) bell_.emplace(bellPath_);
}

bool SingleInstance::AskFirstToComeForward() const {
  // The first copy takes its lock before it listens: give it two seconds.
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (DoorBell::Ring(bellPath_)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

ComeForwardWatch::ComeForwardWatch(SingleInstance& instance, std::function<void()> comeForward)
    : instance_(instance), comeForward_(std::move(comeForward)) {
  if (instance_.IsFirst()) Start(kBellPollMs);
}

void ComeForwardWatch::Notify() {
  if (instance_.Asked() && comeForward_) comeForward_();
}

}  // namespace tallowin
