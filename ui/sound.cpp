/*
 * Plays files through one libcanberra context held for the player's lifetime; a failed context, an
 * unusable path or a refused request makes Play return false.
 */
#include "ui/sound.h"

#include <canberra.h>

#include <filesystem>

namespace tallowin {

struct SoundPlayer::Context {
  ca_context* handle = nullptr;
  ~Context() {
    if (handle != nullptr) ca_context_destroy(handle);
  }
};

SoundPlayer::SoundPlayer() : context_(std::make_unique<Context>()) {
  if (ca_context_create(&context_->handle) != CA_SUCCESS) context_->handle = nullptr;
}

// Defined here because unique_ptr can delete Context only where the type is complete.
SoundPlayer::~SoundPlayer() = default;

bool SoundPlayer::Play(const std::string& path) {
  std::error_code error;
  if (context_->handle == nullptr || path.empty() ||
      !std::filesystem::is_regular_file(path, error)) {
    return false;
  }
  // Id 0: sounds are never cancelled; ca_context_play returns at once.
  return ca_context_play(context_->handle, 0, CA_PROP_MEDIA_FILENAME, path.c_str(), nullptr) ==
         CA_SUCCESS;
}

}  // namespace tallowin
