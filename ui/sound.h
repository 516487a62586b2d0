#pragma once

#include <memory>
#include <string>
#include <string_view>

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

// The process's one player, made on first use.
SoundPlayer& Sounds();

// Where the sound file `file` of the settings is: an absolute path as it is;
// a relative one beside the program (in `programFolder`), else in the
// installed data folder share/tallowin/ next to the program's bin/ folder,
// else beside the program again (where nothing plays).
std::string FindSoundFile(std::string_view programFolder, std::string_view file);

}  // namespace tallowin
