#pragma once

#include <memory>
#include <string>

namespace tallowin {

// Plays sound files in the background through the desktop's sound service.
// No sound device, no service, or a file that cannot be played: silence.
class SoundPlayer {
 public:
  SoundPlayer();
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // Starts playing `path` and returns at once; whether playing began.
  bool Play(const std::string& path);

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

}  // namespace tallowin
