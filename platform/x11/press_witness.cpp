#include "platform/x11/press_witness.h"

#include <X11/Xlibint.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>

#include <utility>

namespace tallowin::x11 {

namespace {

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

// Keeps the presses among the recorded deliveries; `closure` is the
// witness's arrivals.
void PressWitness::Intercept(char* closure, XRecordInterceptData* data) {
  auto* arrivals = reinterpret_cast<Arrivals*>(closure);
  std::vector<PressDelivery>* arrived = &arrivals->presses;
  if (data->category == XRecordFromServer && data->data_len * 4 >= sizeof(xEvent)) {
    const unsigned char* event = data->data;
    const bool swapped = data->client_swapped != 0;
    const std::size_t length = data->data_len * 4;
    // An input extension press (what toolkits select nowadays): event type,
    // device event kind at 8, time at 12, button at 16, event window at 24,
    // root x and y as 16.16 fixed point at 32 and 36.
    if ((event[0] & 0x7F) == GenericEvent && length >= 40 && event[1] == arrivals->inputOpcode &&
        Card16(event + 8, swapped) == 4) {
      PressDelivery delivery;
      delivery.button = Card32(event + 16, swapped);
      delivery.time = Card32(event + 12, swapped);
      delivery.window = Card32(event + 24, swapped);
      delivery.root = {static_cast<std::int16_t>(Card32(event + 32, swapped) >> 16),
                       static_cast<std::int16_t>(Card32(event + 36, swapped) >> 16)};
      delivery.client = data->id_base;
      arrived->push_back(delivery);
    } else if ((event[0] & 0x7F) == ButtonPress) {
      // The core event layout: detail at 1, time at 4, root at 8, event at
      // 12, child at 16, root x and y at 20 and 22.
      PressDelivery delivery;
      delivery.button = event[1];
      delivery.time = Card32(event + 4, swapped);
      delivery.window = Card32(event + 12, swapped);
      delivery.root = {static_cast<std::int16_t>(Card16(event + 20, swapped)),
                       static_cast<std::int16_t>(Card16(event + 22, swapped))};
      delivery.client = data->id_base;
      arrived->push_back(delivery);
    }
  }
  XRecordFreeData(data);
}

std::unique_ptr<PressWitness> PressWitness::Open(Display* control) {
  int major = 0, minor = 0;
  if (control == nullptr || !XRecordQueryVersion(control, &major, &minor)) return nullptr;
  DisplayHandle data = OpenTrappedDisplay(DisplayString(control));
  if (!data) return nullptr;
  // Core presses, and the input extension's, which come as generic events.
  XRecordRange* ranges[2] = {XRecordAllocRange(), XRecordAllocRange()};
  if (ranges[0] == nullptr || ranges[1] == nullptr) {
    for (XRecordRange* range : ranges) XFree(range);
    return nullptr;
  }
  ranges[0]->delivered_events = {ButtonPress, ButtonPress};
  ranges[1]->delivered_events = {GenericEvent, GenericEvent};
  XRecordClientSpec clients = XRecordAllClients;
  const XRecordContext context = XRecordCreateContext(control, 0, &clients, 1, ranges, 2);
  for (XRecordRange* range : ranges) XFree(range);
  XSync(control, False);
  if (context == 0) return nullptr;
  std::unique_ptr<PressWitness> witness(new PressWitness(control, std::move(data), context));
  int event = 0, error = 0;
  if (!XQueryExtension(control, "XInputExtension", &witness->arrived_.inputOpcode, &event, &error))
    witness->arrived_.inputOpcode = 0;
  if (!XRecordEnableContextAsync(witness->data_.get(), context, &PressWitness::Intercept,
                                 reinterpret_cast<char*>(&witness->arrived_))) {
    return nullptr;
  }
  return witness;
}

PressWitness::PressWitness(Display* control, DisplayHandle data, unsigned long context)
    : control_(control),
      data_(std::move(data)),
      context_(context),
      // The mask of resource ids a connection may make, from its set-up reply.
      resourceMask_(control->resource_mask) {}

PressWitness::~PressWitness() {
  XRecordDisableContext(control_, context_);
  XRecordFreeContext(control_, context_);
  XSync(control_, False);
}

std::vector<PressDelivery> PressWitness::Take() {
  XRecordProcessReplies(data_.get());
  return std::exchange(arrived_.presses, {});
}

}  // namespace tallowin::x11
