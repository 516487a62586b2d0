/*
 * Turns the reply to a KWin screenshot, and the bytes that go with it, into a Bitmap. RawImageOf
 * checks the reply's map and yields a RawImage whose limits keep later arithmetic in range;
 * CopyRaw takes that description with the pixel bytes and writes blue, green, red triples into the
 * target. Both depend on LayoutOf, so a format is readable exactly when that table knows it.
 */
#include "platform/kwin/raw_image.h"

#include <gio/gio.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <string_view>

namespace tallowin::kwin {

namespace {

// Where blue, green and red lie within a pixel.
struct Layout {
  int blue;
  int green;
  int red;
};

std::optional<Layout> LayoutOf(std::uint32_t format) {
  // A 32-bit QImage pixel is 0xAARRGGBB in the machine's own order.
  constexpr bool little = std::endian::native == std::endian::little;
  switch (format) {
    case kFormatRgb32:
    case kFormatArgb32:
    case kFormatArgb32Premultiplied:
      // In memory 0xAARRGGBB lies as B, G, R, A on a little-endian machine, so blue is byte 0; on
      // a big-endian one it lies as A, R, G, B and blue is byte 3.
      return little ? Layout{0, 1, 2} : Layout{3, 2, 1};
    case kFormatRgbx8888:
    case kFormatRgba8888:
    case kFormatRgba8888Premultiplied:
    case kFormatRgb888:
      return Layout{2, 1, 0};
    case kFormatBgr888:
      return Layout{0, 1, 2};
  }
  return std::nullopt;
}

// Takes a signed value too as long as it is not negative; a missing key, a negative number or
// another type gives nullopt. The lookup returns a reference of its own, which is released before
// returning.
std::optional<std::uint64_t> Unsigned(GVariant* map, const char* key) {
  GVariant* value = g_variant_lookup_value(map, key, nullptr);
  if (!value) return std::nullopt;
  std::optional<std::uint64_t> number;
  if (g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32))
    number = g_variant_get_uint32(value);
  else if (g_variant_is_of_type(value, G_VARIANT_TYPE_INT32) && g_variant_get_int32(value) >= 0)
    number = static_cast<std::uint64_t>(g_variant_get_int32(value));
  else if (g_variant_is_of_type(value, G_VARIANT_TYPE_UINT64))
    number = g_variant_get_uint64(value);
  g_variant_unref(value);
  return number;
}

}  // namespace

int BytesPerPixel(std::uint32_t format) {
  switch (format) {
    case kFormatRgb888:
    case kFormatBgr888:
      return 3;
    default:
      return LayoutOf(format) ? 4 : 0;
  }
}

std::optional<RawImage> RawImageOf(GVariant* results) {
  if (!results || !g_variant_is_of_type(results, G_VARIANT_TYPE_VARDICT)) return std::nullopt;
  const gchar* type = nullptr;
  if (!g_variant_lookup(results, "type", "&s", &type) || std::string_view(type) != "raw")
    return std::nullopt;
  const auto width = Unsigned(results, "width");
  const auto height = Unsigned(results, "height");
  const auto stride = Unsigned(results, "stride");
  const auto format = Unsigned(results, "format");
  if (!width || !height || !stride || !format) return std::nullopt;
  constexpr std::uint64_t kMaxSide = 1 << 15;  // beyond any screen
  if (*width == 0 || *height == 0 || *width > kMaxSide || *height > kMaxSide) return std::nullopt;
  if (*format > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  const int bytes = BytesPerPixel(static_cast<std::uint32_t>(*format));
  // A stride may exceed the row for padding but not fall short: 100 pixels of three bytes need at
  // least 300. The upper limit, 262144, keeps the cast to int below in range.
  if (bytes == 0 || *stride < *width * bytes || *stride > kMaxSide * 8) return std::nullopt;
  return RawImage{static_cast<int>(*width), static_cast<int>(*height), static_cast<int>(*stride),
                  static_cast<std::uint32_t>(*format)};
}

bool CopyRaw(const RawImage& image, std::span<const std::uint8_t> bytes, Bitmap& out, int left,
             int top) {
  const auto layout = LayoutOf(image.format);
  const int size = BytesPerPixel(image.format);
  if (!layout || size == 0 || image.width <= 0 || image.height <= 0 ||
      image.stride < image.width * size || bytes.size() < image.Size())
    return false;
  // Clips the columns before the loop: with left -10, a picture 100 wide and a target 50 wide, x
  // runs from 10 to 59 and lands on target columns 0 to 49.
  const int x0 = std::max(0, -left);
  const int x1 = std::min(image.width, out.Width() - left);
  for (int y = std::max(0, -top); y < image.height && top + y < out.Height(); ++y) {
    const std::uint8_t* from = bytes.data() + static_cast<std::size_t>(y) * image.stride;
    std::uint8_t* to = out.Row(top + y);
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* pixel = from + static_cast<std::size_t>(x) * size;
      std::uint8_t* target = to + static_cast<std::size_t>(left + x) * 3;
      target[0] = pixel[layout->blue];
      target[1] = pixel[layout->green];
      target[2] = pixel[layout->red];
    }
  }
  return true;
}

}  // namespace tallowin::kwin
