/*
 * Receives a screen cast from PipeWire and keeps the newest picture for the user-interface thread.
 * Open builds loop, context, core and stream in that order and connects; from then on
 * OnParamChanged notes the agreed format and OnProcess turns buffers into StreamFrames, both on
 * PipeWire's thread. Finished frames cross over through State under its mutex, where WaitForFrame,
 * Newest, FrameSize and FrameCount read them. The loop's own lock is a separate one, for the
 * PipeWire objects.
 */
#include "platform/portal/pipewire_cast.h"

#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#include <spa/param/video/type-info.h>
#include <spa/pod/builder.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tallowin::portal {

struct PipeWireCast::State {
  pw_thread_loop* loop = nullptr;
  pw_context* context = nullptr;
  pw_core* core = nullptr;
  pw_stream* stream = nullptr;
  spa_hook listener{};

  // Written on the PipeWire thread only.
  spa_video_info_raw format{};
  bool formatKnown = false;

  // Handed over to the user-interface thread.
  std::mutex mutex;
  std::condition_variable arrived;
  // Starts as an empty frame rather than null, so readers can use it before the first picture
  // arrives.
  std::shared_ptr<const StreamFrame> frame = std::make_shared<const StreamFrame>();
  std::uint64_t frames = 0;

  // Stops the thread first so that no callback runs while its objects go, then takes them down in
  // reverse order of making. Null members are skipped, so a half-finished Open is cleaned up here
  // too. The loop's lock must not be held, since stopping waits for the thread to end.
  ~State() {
    if (loop) pw_thread_loop_stop(loop);
    if (stream) pw_stream_destroy(stream);
    if (core) pw_core_disconnect(core);
    if (context) pw_context_destroy(context);
    if (loop) pw_thread_loop_destroy(loop);
  }
};

namespace {

// The 32-bit formats the copy reads; the compositor picks one of them.
constexpr spa_video_format kFormats[] = {SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRA,
                                         SPA_VIDEO_FORMAT_RGBx, SPA_VIDEO_FORMAT_RGBA};

// The x and A variants differ only in what the fourth byte means, so they share an order. `order`
// is left unset on false.
bool OrderOf(std::uint32_t format, PixelOrder& order) {
  switch (format) {
    case SPA_VIDEO_FORMAT_BGRx:
    case SPA_VIDEO_FORMAT_BGRA:
      order = PixelOrder::kBgrx;
      return true;
    case SPA_VIDEO_FORMAT_RGBx:
    case SPA_VIDEO_FORMAT_RGBA:
      order = PixelOrder::kRgbx;
      return true;
    default:
      return false;
  }
}

void OnParamChanged(void* data, std::uint32_t id, const spa_pod* param) {
  auto* state = static_cast<PipeWireCast::State*>(data);
  if (id != SPA_PARAM_Format || !param) return;
  std::uint32_t mediaType = 0, mediaSubtype = 0;
  if (spa_format_parse(param, &mediaType, &mediaSubtype) < 0 || mediaType != SPA_MEDIA_TYPE_video ||
      mediaSubtype != SPA_MEDIA_SUBTYPE_raw)
    return;
  spa_video_info_raw format{};
  if (spa_format_video_raw_parse(param, &format) < 0) return;
  state->format = format;
  state->formatKnown = true;

  // Frames in memory the process can read: a memory file or plain memory,
  // never a DMA-BUF.
  std::uint8_t buffer[256];
  spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
  const spa_pod* params[1];
  params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
      &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_dataType,
      SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemPtr) | (1 << SPA_DATA_MemFd))));
  pw_stream_update_params(state->stream, params, 1);
}

void OnProcess(void* data) {
  auto* state = static_cast<PipeWireCast::State*>(data);
  // Only the newest of the buffers waiting matters.
  pw_buffer* newest = nullptr;
  // With three buffers waiting, the first two go back unread and the third is kept. A buffer that
  // is not queued again is lost to the stream, which would run out of them.
  while (pw_buffer* next = pw_stream_dequeue_buffer(state->stream)) {
    if (newest) pw_stream_queue_buffer(state->stream, newest);
    newest = next;
  }
  if (!newest) return;
  PixelOrder order;
  spa_buffer* buffer = newest->buffer;
  if (state->formatKnown && OrderOf(state->format.format, order) && buffer->n_datas > 0) {
    const spa_data& plane = buffer->datas[0];
    const spa_chunk* chunk = plane.chunk;
    // A buffer with no picture carries only the cursor's metadata: the
    // frame before it still stands.
    if (plane.data && chunk && chunk->size > 0 && !(chunk->flags & SPA_CHUNK_FLAG_CORRUPTED) &&
        chunk->offset < plane.maxsize) {
      // The offset check above keeps the subtraction from wrapping. With offset 64, maxsize 4096
      // and size 5000, 4032 bytes may be read.
      const std::size_t available =
          std::min<std::size_t>(chunk->size, plane.maxsize - chunk->offset);
      const int width = static_cast<int>(state->format.size.width);
      const int height = static_cast<int>(state->format.size.height);
      // Without a stride the rows are taken as packed: the accepted formats have four bytes a
      // pixel, so 1280 pixels make 5120 bytes.
      const int stride = chunk->stride > 0 ? chunk->stride : width * 4;
      auto frame = std::make_shared<const StreamFrame>(
          FrameFromBuffer(static_cast<const std::uint8_t*>(plane.data) + chunk->offset, available,
                          width, height, stride, order));
      if (frame->Valid()) {
        {
          // Taken only after the frame is built, so a reader waits just for the handover. A reader
          // still holding the previous frame keeps it alive through its shared pointer.
          std::lock_guard<std::mutex> lock(state->mutex);
          state->frame = std::move(frame);
          ++state->frames;
        }
        state->arrived.notify_all();
      }
    }
  }
  pw_stream_queue_buffer(state->stream, newest);
}

const pw_stream_events kStreamEvents = [] {
  pw_stream_events events{};
  events.version = PW_VERSION_STREAM_EVENTS;
  events.param_changed = OnParamChanged;
  events.process = OnProcess;
  return events;
}();

}  // namespace

PipeWireCast::PipeWireCast() : state_(std::make_unique<State>()) {}
PipeWireCast::~PipeWireCast() = default;

std::unique_ptr<PipeWireCast> PipeWireCast::Open(int fd, std::uint32_t node, std::string* why) {
  auto fail = [&](const char* what) -> std::unique_ptr<PipeWireCast> {
    if (why) *why = what;
    return nullptr;
  };
  static const bool initialised = [] {
    pw_init(nullptr, nullptr);
    return true;
  }();
  (void)initialised;
  std::unique_ptr<PipeWireCast> cast(new PipeWireCast());
  State& state = *cast->state_;
  state.loop = pw_thread_loop_new("tallowin-cast", nullptr);
  // Until the core is given the descriptor, a failure has to close it by hand.
  if (!state.loop) {
    close(fd);
    return fail("cannot make a PipeWire thread");
  }
  state.context = pw_context_new(pw_thread_loop_get_loop(state.loop), nullptr, 0);
  if (!state.context) {
    close(fd);
    return fail("cannot make a PipeWire context");
  }
  if (pw_thread_loop_start(state.loop) < 0) {
    close(fd);
    return fail("cannot start the PipeWire thread");
  }
  // The thread is running by now, so the core and stream are made under the loop's lock. Failures
  // let go of it before returning, because destroying `cast` stops the loop.
  pw_thread_loop_lock(state.loop);
  // The core takes the descriptor, also when it cannot connect.
  state.core = pw_context_connect_fd(state.context, fd, nullptr, 0);
  if (!state.core) {
    pw_thread_loop_unlock(state.loop);
    return fail("cannot connect to the portal's PipeWire remote");
  }
  state.stream = pw_stream_new(state.core, "tallowin-screen",
                               pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY,
                                                 "Capture", PW_KEY_MEDIA_ROLE, "Screen", nullptr));
  if (!state.stream) {
    pw_thread_loop_unlock(state.loop);
    return fail("cannot make a PipeWire stream");
  }
  // Added before connecting, so that no early format event is missed. The callbacks get a plain
  // pointer to State, which stays at one heap address for as long as the cast lives.
  pw_stream_add_listener(state.stream, &state.listener, &kStreamEvents, &state);

  std::uint8_t buffer[1024];
  spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
  spa_rectangle defaultSize{1280, 1024}, minSize{1, 1}, maxSize{16384, 16384};
  spa_fraction defaultRate{0, 1}, minRate{0, 1}, maxRate{1000, 1};
  const spa_pod* params[1];
  // The format choice counts five entries: the default first, then the four alternatives, with the
  // default among them.
  params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
      &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
      SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw),
      SPA_FORMAT_VIDEO_format,
      SPA_POD_CHOICE_ENUM_Id(5, kFormats[0], kFormats[0], kFormats[1], kFormats[2], kFormats[3]),
      SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&defaultSize, &minSize, &maxSize),
      SPA_FORMAT_VIDEO_framerate, SPA_POD_CHOICE_RANGE_Fraction(&defaultRate, &minRate, &maxRate)));
  // MAP_BUFFERS has PipeWire map memory files, so that OnProcess finds their bytes in plane.data.
  const int connected = pw_stream_connect(
      state.stream, PW_DIRECTION_INPUT, node,
      static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS), params,
      1);
  pw_thread_loop_unlock(state.loop);
  if (connected < 0) return fail("cannot connect the PipeWire stream to the cast");
  return cast;
}

// Waits for the first frame only: once one has come, also before the call, it returns true at once
// even if nothing newer arrives. False means the time ran out.
bool PipeWireCast::WaitForFrame(int timeoutMs) {
  std::unique_lock<std::mutex> lock(state_->mutex);
  return state_->arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [&] { return state_->frames > 0; });
}

std::shared_ptr<const StreamFrame> PipeWireCast::Newest() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->frame;
}

void PipeWireCast::FrameSize(int& width, int& height) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  // Both sides are read under one lock, so they belong to the same frame.
  width = state_->frame->width;
  height = state_->frame->height;
}

std::uint64_t PipeWireCast::FrameCount() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->frames;
}

}  // namespace tallowin::portal
