/*
 * Opens a Wayland connection, binds the shared memory, output and screencopy globals, and turns
 * regions of the output into 3-byte-per-pixel Bitmaps. The listeners do no work of their own: they
 * note what the compositor says in State, and Open and Capture dispatch events until the notes
 * they need are there. A capture asks for a frame, learns its format and size, supplies a matching
 * buffer, waits for the copy and then converts the pixels. State holds one buffer and one set of
 * frame notes, so one capture must end before the next begins.
 */
#include "platform/wayland/screencopy_capture.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/capture_limits.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"

namespace tallowin::wayland {

namespace {

// A shared-memory buffer the compositor copies a frame into.
struct ShmBuffer {
  // The starting values mark what is not held yet, so that Release can be called at whatever stage
  // the set-up stopped.
  int fd = -1;
  void* data = MAP_FAILED;
  std::size_t bytes = 0;
  wl_shm_pool* pool = nullptr;
  wl_buffer* buffer = nullptr;
  std::uint32_t format = 0, width = 0, height = 0, stride = 0;

  // Ends with a fresh ShmBuffer, so a second call finds nothing to free and EnsureBuffer sees that
  // no buffer is there.
  void Release() {
    if (buffer) wl_buffer_destroy(buffer);
    if (pool) wl_shm_pool_destroy(pool);
    if (data != MAP_FAILED) munmap(data, bytes);
    if (fd >= 0) close(fd);
    *this = ShmBuffer{};
  }
};

}  // namespace

// The listeners get a raw pointer to this object, so it must stay at one address while the
// connection is open; the capturer holds it by pointer.
struct ScreencopyCapturer::State {
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_shm* shm = nullptr;
  wl_output* output = nullptr;
  zwlr_screencopy_manager_v1* manager = nullptr;
  int outputWidth = 0, outputHeight = 0;
  ShmBuffer buffer;

  // The frame being copied.
  bool haveFormat = false, done = false, failed = false;
  // What the compositor announced for the current frame. EnsureBuffer compares these with the
  // buffer kept from earlier captures.
  std::uint32_t format = 0, width = 0, height = 0, stride = 0, flags = 0;

  // Proxies belong to the connection, so they are destroyed before it is closed. Each is tested
  // because Open may have given up half way.
  ~State() {
    buffer.Release();
    if (manager) zwlr_screencopy_manager_v1_destroy(manager);
    if (output) wl_output_destroy(output);
    if (shm) wl_shm_destroy(shm);
    if (registry) wl_registry_destroy(registry);
    if (display) wl_display_disconnect(display);
  }

  // Keeps the old buffer when format and layout are the same, otherwise builds a new one from the
  // frame's notes. Regions of one size can thus share a buffer wherever they lie.
  bool EnsureBuffer() {
    if (buffer.buffer && buffer.format == format && buffer.width == width &&
        buffer.height == height && buffer.stride == stride)
      return true;
    buffer.Release();
    // Widened before the multiplication, so that the product is not cut to 32 bits. A frame 100
    // pixels wide and 50 high with a stride of 400 needs 20000 bytes.
    const std::size_t bytes = std::size_t(stride) * height;
    if (bytes == 0) return false;
    // An unnamed file in memory: the compositor can map it through the descriptor, and nothing is
    // left on disk. It starts with no length, so it must be grown before it is mapped.
    buffer.fd = memfd_create("tallowin-screencopy", MFD_CLOEXEC);
    if (buffer.fd < 0 || ftruncate(buffer.fd, static_cast<off_t>(bytes)) != 0) {
      buffer.Release();
      return false;
    }
    buffer.data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, buffer.fd, 0);
    buffer.bytes = bytes;
    if (buffer.data == MAP_FAILED) {
      buffer.Release();
      return false;
    }
    buffer.pool = wl_shm_create_pool(shm, buffer.fd, static_cast<std::int32_t>(bytes));
    buffer.buffer = wl_shm_pool_create_buffer(buffer.pool, 0, static_cast<std::int32_t>(width),
                                              static_cast<std::int32_t>(height),
                                              static_cast<std::int32_t>(stride), format);
    // Noted so that the next capture can tell whether this buffer still fits.
    buffer.format = format;
    buffer.width = width;
    buffer.height = height;
    buffer.stride = stride;
    return buffer.buffer != nullptr;
  }
};

namespace {

using State = ScreencopyCapturer::State;

void OutputGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                    std::int32_t, const char*, const char*, std::int32_t) {}
// An output may list several modes; only the one in use gives the size that captures are clipped
// to.
void OutputMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                std::int32_t height, std::int32_t) {
  auto* state = static_cast<State*>(data);
  if (flags & WL_OUTPUT_MODE_CURRENT) {
    state->outputWidth = width;
    state->outputHeight = height;
  }
}
void OutputDone(void*, wl_output*) {}
void OutputScale(void*, wl_output*, std::int32_t) {}
void OutputText(void*, wl_output*, const char*) {}
// Bound at version 2: the name and description events (version 4) never come.
const wl_output_listener kOutputListener = {OutputGeometry, OutputMode, OutputDone,
                                            OutputScale,    OutputText, OutputText};

// Takes the first global of each kind and ignores later ones, so with two outputs the one
// announced first is captured. The output's listener is added right after the bind, before its
// events can be dispatched.
void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
  auto* state = static_cast<State*>(data);
  if (std::strcmp(interface, wl_shm_interface.name) == 0 && !state->shm) {
    state->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (std::strcmp(interface, wl_output_interface.name) == 0 && !state->output) {
    state->output =
        static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
    wl_output_add_listener(state->output, &kOutputListener, state);
  } else if (std::strcmp(interface, zwlr_screencopy_manager_v1_interface.name) == 0 &&
             !state->manager) {
    state->manager = static_cast<zwlr_screencopy_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_screencopy_manager_v1_interface, 1));
  }
}
void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistryListener = {Global, GlobalRemove};

void FrameBuffer(void* data, zwlr_screencopy_frame_v1*, std::uint32_t format, std::uint32_t width,
                 std::uint32_t height, std::uint32_t stride) {
  auto* state = static_cast<State*>(data);
  // The first format offered is the output's own: no conversion for it.
  if (state->haveFormat) return;
  state->haveFormat = true;
  state->format = format;
  state->width = width;
  state->height = height;
  state->stride = stride;
}
void FrameFlags(void* data, zwlr_screencopy_frame_v1*, std::uint32_t flags) {
  static_cast<State*>(data)->flags = flags;
}
void FrameReady(void* data, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t,
                std::uint32_t) {
  static_cast<State*>(data)->done = true;
}
// Sets `done` as well, so that the wait for the copy ends; `failed` then tells the two endings
// apart.
void FrameFailed(void* data, zwlr_screencopy_frame_v1*) {
  auto* state = static_cast<State*>(data);
  state->done = true;
  state->failed = true;
}
// The manager is bound at version 1, so the frame events added by later versions need no handlers.
const zwlr_screencopy_frame_v1_listener kFrameListener = {FrameBuffer, FrameFlags, FrameReady,
                                                          FrameFailed};

// 32-bit pixels in memory order B, G, R, X (little-endian XRGB and ARGB),
// or R, G, B, X (XBGR and ABGR).
bool BlueFirst(std::uint32_t format) {
  return format == WL_SHM_FORMAT_XRGB8888 || format == WL_SHM_FORMAT_ARGB8888;
}
bool RedFirst(std::uint32_t format) {
  return format == WL_SHM_FORMAT_XBGR8888 || format == WL_SHM_FORMAT_ABGR8888;
}

}  // namespace

ScreencopyCapturer::ScreencopyCapturer() : state_(std::make_unique<State>()) {}
// Defined here, where State is complete, because unique_ptr needs the whole type to delete it.
ScreencopyCapturer::~ScreencopyCapturer() = default;

// Each early return destroys the capturer, and State's destructor then frees whatever had been
// obtained by that point.
std::unique_ptr<ScreencopyCapturer> ScreencopyCapturer::Open(const char* displayName) {
  std::unique_ptr<ScreencopyCapturer> capturer(new ScreencopyCapturer());
  State& state = *capturer->state_;
  state.display = wl_display_connect(displayName);
  if (!state.display) return nullptr;
  state.registry = wl_display_get_registry(state.display);
  wl_registry_add_listener(state.registry, &kRegistryListener, &state);
  // The globals, then the output's mode.
  if (wl_display_roundtrip(state.display) < 0 || wl_display_roundtrip(state.display) < 0)
    return nullptr;
  // Without a current mode the size stays 0, and every region would be clipped away.
  if (!state.shm || !state.output || !state.manager || state.outputWidth <= 0 ||
      state.outputHeight <= 0)
    return nullptr;
  return capturer;
}

int ScreencopyCapturer::OutputWidth() const {
  return state_->outputWidth;
}

int ScreencopyCapturer::OutputHeight() const {
  return state_->outputHeight;
}

// Fills `out` at the full size asked for and copies only the part that lies on the output. The
// result is true for a region wholly off the output, since there is nothing to copy.
bool ScreencopyCapturer::Capture(const Rect& inclusive, Bitmap& out) {
  out = Bitmap();
  if (!CapturableSize(inclusive)) return false;
  // Both edges belong to the rectangle, hence the + 1: left 10 and right 109 make 100 columns.
  out = Bitmap(inclusive.right - inclusive.left + 1, inclusive.bottom - inclusive.top + 1);
  State& state = *state_;
  // From here right and bottom are exclusive. With left -10 and right 89 on a wide output, the
  // copy covers columns 0 to 89 and lands 10 pixels, or 30 bytes, into each row of `out`.
  const int left = std::max(inclusive.left, 0);
  const int top = std::max(inclusive.top, 0);
  const int right = std::min(inclusive.right + 1, state.outputWidth);
  const int bottom = std::min(inclusive.bottom + 1, state.outputHeight);
  if (left >= right || top >= bottom) return true;  // wholly off the output: black

  // Clears the notes of the previous frame; a leftover `haveFormat` would make FrameBuffer ignore
  // the new frame's format.
  state.haveFormat = state.done = state.failed = false;
  state.flags = 0;
  // The 0 asks for the picture without the mouse pointer drawn in.
  zwlr_screencopy_frame_v1* frame = zwlr_screencopy_manager_v1_capture_output_region(
      state.manager, 0, state.output, left, top, right - left, bottom - top);
  zwlr_screencopy_frame_v1_add_listener(frame, &kFrameListener, &state);
  bool copied = false;
  while (!state.haveFormat && wl_display_dispatch(state.display) >= 0) {
  }
  // The conversion below reads four bytes per pixel in one of two orders, so other formats are
  // refused before a copy is asked for.
  if (state.haveFormat && (BlueFirst(state.format) || RedFirst(state.format)) &&
      state.EnsureBuffer()) {
    zwlr_screencopy_frame_v1_copy(frame, state.buffer.buffer);
    while (!state.done && wl_display_dispatch(state.display) >= 0) {
    }
    // The wait also ends when the connection breaks; `done` is then still false and the capture
    // counts as failed.
    copied = state.done && !state.failed;
  }
  // The pixels stay readable afterwards, as they lie in our own buffer and not in the frame.
  zwlr_screencopy_frame_v1_destroy(frame);
  // Sends the destroy request now; otherwise it could sit in the queue until the next capture.
  wl_display_flush(state.display);
  if (!copied) {
    out = Bitmap();
    return false;
  }
  const bool inverted = state.flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT;
  const bool blueFirst = BlueFirst(state.format);
  // The frame may differ in size from the region asked for. Taking the smaller of the two keeps
  // reads inside the buffer and writes inside `out`.
  const int width = std::min<int>(right - left, static_cast<int>(state.width));
  const int height = std::min<int>(bottom - top, static_cast<int>(state.height));
  const auto* pixels = static_cast<const std::uint8_t*>(state.buffer.data);
  for (int y = 0; y < height; ++y) {
    // An inverted frame has its bottom row first: at a height of 50, row 0 comes from source row
    // 49. The frame's own height counts here, not the clipped one.
    const int sourceRow = inverted ? static_cast<int>(state.height) - 1 - y : y;
    const std::uint8_t* source = pixels + std::size_t(sourceRow) * state.stride;
    std::uint8_t* row = out.Row(top - inclusive.top + y) + std::size_t(left - inclusive.left) * 3;
    for (int x = 0; x < width; ++x) {
      // The output order is blue, green, red. Green is second in both source orders, and the
      // fourth byte is dropped.
      row[x * 3 + 0] = source[x * 4 + (blueFirst ? 0 : 2)];
      row[x * 3 + 1] = source[x * 4 + 1];
      row[x * 3 + 2] = source[x * 4 + (blueFirst ? 2 : 0)];
    }
  }
  return true;
}

}  // namespace tallowin::wayland
