// The recorded events the X11 click learns where a press went from.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XI2.h>

#include <array>
#include <cstdint>

#include "platform/x11/press_witness.h"

namespace tallowin::x11 {
namespace {

// The X server hands out extension opcodes at run time, so the parser is given the number instead
// of knowing it. The tests need just one fixed value to match against.
constexpr int kInputOpcode = 131;

// A 32-byte recorded event, its fields written in the byte order asked for.
struct Recorded {
  std::array<unsigned char, 32> bytes{};
  bool swapped = false;

  Recorded& Byte(int at, unsigned value) {
    bytes[at] = static_cast<unsigned char>(value);
    return *this;
  }
  Recorded& Card16(int at, unsigned value) {
    // Unswapped puts the low byte first, swapped the high byte first. 640 is 0x0280, so it is
    // written as 80 02 or as 02 80.
    for (int i = 0; i < 2; ++i) bytes[at + (swapped ? 1 - i : i)] = (value >> (8 * i)) & 0xFF;
    return *this;
  }
  Recorded& Card32(int at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + (swapped ? 3 - i : i)] = (value >> (8 * i)) & 0xFF;
    return *this;
  }
};

Recorded CorePress(bool swapped) {
  Recorded r{.swapped = swapped};
  // The core layout: type at 0, button at 1, time at 4, event window at 12, then the pointer's
  // root x at 20 and y at 22, both signed 16-bit.
  return r.Byte(0, ButtonPress)
      .Byte(1, 1)
      .Card32(4, 123456)
      .Card32(12, 0x1200007)
      .Card16(20, 640)
      .Card16(22, 0xFFF6);  // x 640, y -10
}

Recorded InputExtensionEvent(bool swapped, unsigned kind, unsigned extension = kInputOpcode) {
  Recorded r{.swapped = swapped};
  // Every extension's generic events share this type, so byte 1 tells whose it is and the field at
  // 8 which kind. The button is a 32-bit field at 16 here, and the event window is at 24.
  return r.Byte(0, GenericEvent)
      .Byte(1, extension)
      .Card16(8, kind)
      .Card32(12, 123456)
      .Card32(16, 3)
      .Card32(24, 0x1400003);
}

TEST(PressWitness, ReadsCoreAndInputExtensionPressesInEitherByteOrder) {
  for (const bool swapped : {false, true}) {
    SCOPED_TRACE(swapped ? "swapped" : "native");
    const Recorded core = CorePress(swapped);
    const auto press = ParseDeliveredPress(core.bytes.data(), 32, swapped, kInputOpcode, 0x600000);
    ASSERT_TRUE(press);
    EXPECT_EQ(press->button, 1u);
    EXPECT_EQ(press->time, 123456u);
    EXPECT_EQ(press->window, 0x1200007u);
    ASSERT_TRUE(press->root);
    // 0xFFF6 has to be read as a signed 16-bit number, -10; read as unsigned it would be 65526.
    EXPECT_EQ(*press->root, (Point{640, -10}));
    // The client is not taken from the event bytes: it is the last argument handed back, telling
    // whose connection the event was sent on.
    EXPECT_EQ(press->client, 0x600000u);
    EXPECT_FALSE(press->inputExtension);

    // The recorded copy of an input extension event stops before its root
    // position: where the pointer was is not known.
    const Recorded xi = InputExtensionEvent(swapped, XI_ButtonPress);
    const auto xiPress = ParseDeliveredPress(xi.bytes.data(), 32, swapped, kInputOpcode, 0xa00000);
    ASSERT_TRUE(xiPress);
    EXPECT_EQ(xiPress->button, 3u);
    EXPECT_EQ(xiPress->time, 123456u);
    EXPECT_EQ(xiPress->window, 0x1400003u);
    // An empty root means that the place is unknown, which a caller must not take for (0, 0).
    EXPECT_FALSE(xiPress->root);
    EXPECT_TRUE(xiPress->inputExtension);
  }
}

TEST(PressWitness, OtherEventsAreNoPress) {
  struct Case {
    const char* name;
    Recorded event;
    std::size_t length;
    // 0 stands for a server without the input extension; no generic event may then count as a
    // press.
    int inputOpcode;
  };
  Recorded release = CorePress(false);
  // Differs from a good press in its type byte alone, so that byte must be what turns it down.
  release.Byte(0, ButtonRelease);
  const Case cases[] = {
      {"a core release", release, 32, kInputOpcode},
      {"an input extension release", InputExtensionEvent(false, XI_ButtonRelease), 32,
       kInputOpcode},
      {"a raw press (to the root, for every client that asks)",
       InputExtensionEvent(false, XI_RawButtonPress), 32, kInputOpcode},
      {"another extension's generic event", InputExtensionEvent(false, XI_ButtonPress, 140), 32,
       kInputOpcode},
      {"a generic event without the input extension", InputExtensionEvent(false, XI_ButtonPress),
       32, 0},
      {"a cut record", CorePress(false), 31, kInputOpcode},
  };
  // Each event is in native order and breaks one condition, so a failing row points at the check
  // that is missing. The cut record is a valid press given one byte short of 32.
  for (const Case& c : cases) {
    EXPECT_FALSE(ParseDeliveredPress(c.event.bytes.data(), c.length, false, c.inputOpcode, 1))
        << c.name;
  }
  // The length claims a full event, so the pointer has to be tested on its own.
  EXPECT_FALSE(ParseDeliveredPress(nullptr, 32, false, kInputOpcode, 1));
}

}  // namespace
}  // namespace tallowin::x11
