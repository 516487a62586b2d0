#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/portal/stream_frame.h"

namespace tallowin::portal {

// The screen cast's frames from PipeWire: a stream on the cast's node, on a
// PipeWire thread of its own, negotiated to 32-bit shared-memory frames. The
// compositor sends a frame only when the screen changed, so the newest one
// is kept; it is handed over under a lock.
class PipeWireCast {
 public:
  // Takes `fd` (the portal's PipeWire connection) in every case. Null, with
  // `why` said, when the stream cannot be set up.
  static std::unique_ptr<PipeWireCast> Open(int fd, std::uint32_t node, std::string* why);
  ~PipeWireCast();
  PipeWireCast(const PipeWireCast&) = delete;
  PipeWireCast& operator=(const PipeWireCast&) = delete;

  // Waits up to `timeoutMs` for a first frame; true once there is one.
  bool WaitForFrame(int timeoutMs);
  // The newest frame; an empty one (not Valid) before the first. It stays as
  // it is while the stream goes on.
  std::shared_ptr<const StreamFrame> Newest();
  // The newest frame's size; 0 x 0 before the first.
  void FrameSize(int& width, int& height);
  // Frames taken in so far.
  std::uint64_t FrameCount();

  struct State;

 private:
  PipeWireCast();
  std::unique_ptr<State> state_;
};

}  // namespace tallowin::portal
