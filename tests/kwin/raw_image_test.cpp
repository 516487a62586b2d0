/*
 * Checks the two steps that turn a screenshot reply into a Bitmap. RawImageOf reads size, stride
 * and format from the reply's map or refuses it, and CopyRaw uses such a description to place the
 * raw bytes on a target at an offset. Reply builds the maps, with keys left out on request.
 * CopyRaw checks the description again against the bytes it is given, and a refused copy must
 * leave the target unchanged.
 */
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/kwin/raw_image.h"

namespace tallowin::kwin {
namespace {

// Gives back one reference, so a Variant must own a full one; a new GVariant is floating and has
// to be sunk first.
struct VariantUnref {
  void operator()(GVariant* value) const { g_variant_unref(value); }
};
using Variant = std::unique_ptr<GVariant, VariantUnref>;

// A reply's map as ScreenShot2 sends it; a negative number leaves a key out.
Variant Reply(const char* type, long width, long height, long stride, long format) {
  GVariantBuilder map;
  g_variant_builder_init(&map, G_VARIANT_TYPE_VARDICT);
  if (type) g_variant_builder_add(&map, "{sv}", "type", g_variant_new_string(type));
  // Zero is still written, which lets the tests tell a width of 0 from a missing width.
  auto put = [&](const char* key, long value) {
    if (value >= 0)
      g_variant_builder_add(&map, "{sv}", key, g_variant_new_uint32(static_cast<guint32>(value)));
  };
  put("width", width);
  put("height", height);
  put("stride", stride);
  put("format", format);
  g_variant_builder_add(&map, "{sv}", "scale", g_variant_new_double(1.0));
  // The builder returns a floating reference; sinking it makes this Variant its owner.
  return Variant(g_variant_ref_sink(g_variant_builder_end(&map)));
}

TEST(RawImageOf, ReadsARawReply) {
  const auto image = RawImageOf(Reply("raw", 850, 650, 3400, kFormatArgb32Premultiplied).get());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 850);
  EXPECT_EQ(image->height, 650);
  EXPECT_EQ(image->stride, 3400);
  EXPECT_EQ(image->format, kFormatArgb32Premultiplied);
  // The size counts whole strides, padding included: 3400 * 650 = 2210000 bytes.
  EXPECT_EQ(image->Size(), 3400u * 650u);
  // Three bytes a pixel, a stride padded past the row.
  EXPECT_TRUE(RawImageOf(Reply("raw", 5, 2, 16, kFormatRgb888).get()));
}

TEST(RawImageOf, RefusesWhatItCannotRead) {
  struct Case {
    const char* why;
    Variant reply;
  };
  // Most rows change one value of a good 10 x 10 reply with 4 bytes a pixel, whose shortest stride
  // is 40. The oversized one has a fitting stride of 400000, so only its width can be the reason.
  const Case cases[] = {
      {"a picture file", Reply("png", 10, 10, 40, kFormatRgb32)},
      {"no type", Reply(nullptr, 10, 10, 40, kFormatRgb32)},
      {"no stride", Reply("raw", 10, 10, -1, kFormatRgb32)},
      {"no format", Reply("raw", 10, 10, 40, -1)},
      {"no width", Reply("raw", -1, 10, 40, kFormatRgb32)},
      {"a stride shorter than a row", Reply("raw", 10, 10, 39, kFormatRgb32)},
      {"a format of 16-bit pixels", Reply("raw", 10, 10, 40, 7)},
      {"a format past the list", Reply("raw", 10, 10, 40, 1000)},
      {"no width at all", Reply("raw", 0, 10, 40, kFormatRgb32)},
      {"no height", Reply("raw", 10, 0, 40, kFormatRgb32)},
      {"beyond any screen", Reply("raw", 100000, 10, 400000, kFormatRgb32)},
  };
  for (const Case& c : cases) EXPECT_FALSE(RawImageOf(c.reply.get())) << c.why;
  EXPECT_FALSE(RawImageOf(nullptr));
  Variant notAMap(g_variant_ref_sink(g_variant_new_string("raw")));
  EXPECT_FALSE(RawImageOf(notAMap.get()));
}

// One pixel of red 10, green 20, blue 30 in each format, in the byte order
// KWin writes on this (little-endian) machine.
TEST(CopyRaw, ReadsEachFormatsByteOrder) {
  struct Case {
    std::uint32_t format;
    std::vector<std::uint8_t> pixel;
  };
  // Alpha is 255 throughout, so premultiplied and plain formats must give the same colour.
  const Case cases[] = {
      {kFormatRgb32, {30, 20, 10, 255}},
      {kFormatArgb32, {30, 20, 10, 255}},
      {kFormatArgb32Premultiplied, {30, 20, 10, 255}},
      {kFormatRgbx8888, {10, 20, 30, 255}},
      {kFormatRgba8888, {10, 20, 30, 255}},
      {kFormatRgba8888Premultiplied, {10, 20, 30, 255}},
      {kFormatRgb888, {10, 20, 30}},
      {kFormatBgr888, {30, 20, 10}},
  };
  for (const Case& c : cases) {
    const RawImage image{1, 1, static_cast<int>(c.pixel.size()), c.format};
    Bitmap out(1, 1);
    ASSERT_TRUE(CopyRaw(image, c.pixel, out, 0, 0)) << c.format;
    EXPECT_EQ(out.Pixel(0, 0), Rgb(10, 20, 30)) << c.format;
  }
}

// Rows are `stride` bytes apart, with padding after each row's pixels; the
// top row comes first.
TEST(CopyRaw, StepsRowsByTheStrideTopFirst) {
  // Two pixels take 8 of the 12 bytes. Stepping by the row's own length would start the second row
  // in the padding and read 99s.
  const RawImage image{2, 2, 12, kFormatRgb32};
  const std::vector<std::uint8_t> bytes = {
      3, 2, 1, 255, 6,  5,  4,  255, 99, 99, 99, 99,  // top row, then padding
      9, 8, 7, 255, 12, 11, 10, 255, 99, 99, 99, 99   // bottom row
  };
  Bitmap out(2, 2);
  ASSERT_TRUE(CopyRaw(image, bytes, out, 0, 0));
  EXPECT_EQ(out.Pixel(0, 0), Rgb(1, 2, 3));
  EXPECT_EQ(out.Pixel(1, 0), Rgb(4, 5, 6));
  EXPECT_EQ(out.Pixel(0, 1), Rgb(7, 8, 9));
  EXPECT_EQ(out.Pixel(1, 1), Rgb(10, 11, 12));
}

// A picture placed partly off the target keeps only what falls on it.
TEST(CopyRaw, PlacesThePictureAndDropsWhatFallsOutside) {
  const RawImage image{2, 2, 6, kFormatRgb888};
  const std::vector<std::uint8_t> bytes = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
  Bitmap out(3, 3);
  // Only the source's top right pixel lands on the target, at (0, 2): its left column falls at x =
  // -1 and its second row at y = 3. A partial copy still counts as success.
  ASSERT_TRUE(CopyRaw(image, bytes, out, -1, 2));
  Bitmap want(3, 3);
  want.SetPixel(0, 2, Rgb(2, 2, 2));
  EXPECT_EQ(out, want);
}

TEST(CopyRaw, RefusesAShortPictureAndLeavesTheTargetAlone) {
  // The picture needs 2 * 8 = 16 bytes, so 15 is one short.
  const RawImage image{2, 2, 8, kFormatRgb32};
  const std::vector<std::uint8_t> bytes(15, 200);  // one row and a half
  Bitmap out(2, 2);
  EXPECT_FALSE(CopyRaw(image, bytes, out, 0, 0));
  EXPECT_EQ(out, Bitmap(2, 2));
  // These two calls have enough bytes, so the first is refused for its format and the second for a
  // stride of 7 where a row needs 8.
  EXPECT_FALSE(CopyRaw({2, 2, 8, 1000}, std::vector<std::uint8_t>(16, 1), out, 0, 0));
  EXPECT_FALSE(CopyRaw({2, 2, 7, kFormatRgb32}, std::vector<std::uint8_t>(16, 1), out, 0, 0));
  EXPECT_EQ(out, Bitmap(2, 2));
}

}  // namespace
}  // namespace tallowin::kwin
