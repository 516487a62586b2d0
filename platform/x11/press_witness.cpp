#include "platform/x11/press_witness.h"

#include <poll.h>

#include <chrono>
#include <utility>

// Last: Xlibint.h (the display's resource mask) defines min and max macros.
#include <X11/Xlibint.h>
#include <X11/Xproto.h>
#include <X11/extensions/XI2.h>
#include <X11/extensions/record.h>

namespace tallowin::x11 {

namespace {

// How long the server may take to start or stop a recording.
constexpr int kAnswerMs = 1000;

std::uint16_t Card16(const unsigned char* p, bool swapped) {
  return swapped ? static_cast<std::uint16_t>(p[0] << 8 | p[1])
                 : static_cast<std::uint16_t>(p[1] << 8 | p[0]);
}

std::uint32_t Card32(const unsigned char* p, bool swapped) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    const int at = swapped ? i : 3 - i;
    value = value << 8 | p[at];
  }
  return value;
}

}  // namespace

std::optional<PressDelivery> ParseDeliveredPress(const unsigned char* event, std::size_t length,
                                                 bool swapped, int inputOpcode, XID client) {
  // A recorded event is the first 32 bytes of what the client got.
  if (event == nullptr || length < 32) return std::nullopt;
  PressDelivery delivery;
  delivery.client = client;
  const int type = event[0] & 0x7F;
  if (type == GenericEvent) {
    // An input extension device event: extension at 1, event kind at 8, time
    // at 12, button at 16, event window at 24. The root position follows at
    // 32, past what is recorded.
    if (inputOpcode == 0 || event[1] != inputOpcode || Card16(event + 8, swapped) != XI_ButtonPress)
      return std::nullopt;
    delivery.time = Card32(event + 12, swapped);
    delivery.button = Card32(event + 16, swapped);
    delivery.window = Card32(event + 24, swapped);
    delivery.inputExtension = true;
    return delivery;
  }
  if (type != ButtonPress) return std::nullopt;
  // The core layout: button at 1, time at 4, event window at 12, root x and
  // y at 20 and 22.
  delivery.button = event[1];
  delivery.time = Card32(event + 4, swapped);
  delivery.window = Card32(event + 12, swapped);
  delivery.root = Point{static_cast<std::int16_t>(Card16(event + 20, swapped)),
                        static_cast<std::int16_t>(Card16(event + 22, swapped))};
  return delivery;
}

// Keeps the presses among the recorded deliveries, and the start and end of
// the data; `closure` is the witness's arrivals.
void PressWitness::Intercept(char* closure, XRecordInterceptData* data) {
  auto* arrivals = reinterpret_cast<Arrivals*>(closure);
  if (data->category == XRecordStartOfData) arrivals->started = true;
  if (data->category == XRecordEndOfData) arrivals->ended = true;
  if (data->category == XRecordFromServer) {
    if (auto press =
            ParseDeliveredPress(data->data, std::size_t{data->data_len} * 4,
                                data->client_swapped != 0, arrivals->inputOpcode, data->id_base))
      arrivals->presses.push_back(*press);
  }
  XRecordFreeData(data);
}

std::unique_ptr<PressWitness> PressWitness::Open(Display* control) {
  int major = 0, minor = 0;
  if (control == nullptr || !XRecordQueryVersion(control, &major, &minor)) return nullptr;
  DisplayHandle data = OpenTrappedDisplay(DisplayString(control));
  if (!data) return nullptr;
  // Core presses, and the input extension's, which come as generic events.
  // One interval from the one to the other: a context given the two as
  // separate ranges records no generic event at all on the X.Org servers
  // tried. The events between them come along only while a click runs.
  const XMemory<XRecordRange> range(XRecordAllocRange());
  if (!range) return nullptr;
  range->delivered_events = {ButtonPress, GenericEvent};
  XRecordRange* ranges[] = {range.get()};
  XRecordClientSpec clients = XRecordAllClients;
  const XRecordContext context = XRecordCreateContext(control, 0, &clients, 1, ranges, 1);
  XSync(control, False);
  if (context == 0) return nullptr;
  std::unique_ptr<PressWitness> witness(new PressWitness(control, std::move(data), context));
  int event = 0, error = 0;
  if (!XQueryExtension(control, "XInputExtension", &witness->arrived_.inputOpcode, &event, &error))
    witness->arrived_.inputOpcode = 0;
  return witness;
}

PressWitness::PressWitness(Display* control, DisplayHandle data, unsigned long context)
    : control_(control),
      data_(std::move(data)),
      context_(context),
      // The mask of resource ids a connection may make, from its set-up reply.
      resourceMask_(control->resource_mask) {}

PressWitness::~PressWitness() {
  Stop();
  XRecordFreeContext(control_, context_);
  XSync(control_, False);
}

void PressWitness::ReadData() {
  // Xlib reads the connection only while its event queue is empty, and the
  // server sends every client some events of its own (MappingNotify when a
  // keyboard or button mapping changes): they are dropped, or the recording
  // would be read no more.
  XRecordProcessReplies(data_.get());
  while (XEventsQueued(data_.get(), QueuedAlready) > 0) {
    XEvent event;
    XNextEvent(data_.get(), &event);
    XRecordProcessReplies(data_.get());
  }
}

bool PressWitness::ReadUntil(bool (*done)(const PressWitness&), int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    ReadData();
    if (done(*this)) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd wait{ConnectionNumber(data_.get()), POLLIN, 0};
    poll(&wait, 1, static_cast<int>(left.count()));
  }
}

bool PressWitness::Start() {
  if (broken_) return false;
  if (recording_) return true;
  arrived_.presses.clear();
  arrived_.started = arrived_.ended = false;
  if (!XRecordEnableContextAsync(data_.get(), context_, &PressWitness::Intercept,
                                 reinterpret_cast<char*>(&arrived_))) {
    broken_ = true;
    return false;
  }
  XFlush(data_.get());
  recording_ = true;
  // The server records from its answer on: a press sent before it might go
  // unseen.
  if (!ReadUntil([](const PressWitness& w) { return w.arrived_.started; }, kAnswerMs)) {
    broken_ = true;
    Stop();
    return false;
  }
  return true;
}

std::vector<PressDelivery> PressWitness::Take() {
  if (recording_) ReadData();
  return std::exchange(arrived_.presses, {});
}

void PressWitness::Stop() {
  if (!recording_) return;
  XRecordDisableContext(control_, context_);
  XFlush(control_);
  // The data connection takes a new recording only once this one's end came.
  if (!ReadUntil([](const PressWitness& w) { return w.arrived_.ended; }, kAnswerMs)) broken_ = true;
  recording_ = false;
  arrived_.presses.clear();
}

}  // namespace tallowin::x11
