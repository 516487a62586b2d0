#include "vision/image.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "base/file_write.h"
#include "base/unique_fd.h"
#include "resources/resources.h"
#include "vision/image_search.h"

namespace tallowin {

namespace {

// Side of an inclusive range a..b, or 0 when it is empty or larger than any
// bitmap we make (computed wide so that extreme coordinates cannot overflow).
int InclusiveSide(int a, int b) {
  const std::int64_t side = static_cast<std::int64_t>(b) - a + 1;
  return side > 0 && side <= kMaxCropSide ? static_cast<int>(side) : 0;
}

// Matches one byte against a colour channel within a tolerance: the byte h
// matches when (uint8)(h - low) <= span. Wrapping makes bytes below `low`
// large, so one compare covers both sides.
struct ChannelRange {
  std::uint8_t low = 0;
  std::uint8_t span = 0;
};

ChannelRange RangeFor(int channel, int tolerance) {
  tolerance = std::clamp(tolerance, 0, 255);  // below 0 is handled by the caller
  const int low = std::max(0, channel - tolerance);
  const int high = std::min(255, channel + tolerance);
  return {static_cast<std::uint8_t>(low), static_cast<std::uint8_t>(high - low)};
}

inline bool Outside(std::uint8_t value, ChannelRange range) {
  return static_cast<std::uint8_t>(value - range.low) > range.span;
}

// A colour within a tolerance, per channel in stored byte order (B, G, R).
struct ColourRange {
  std::array<ChannelRange, 3> channel;
  bool none = false;  // a negative tolerance matches nothing

  ColourRange(Colour colour, int tolerance)
      : channel{RangeFor(BlueOf(colour), tolerance), RangeFor(GreenOf(colour), tolerance),
                RangeFor(RedOf(colour), tolerance)},
        none(tolerance < 0) {}

  bool Matches(const std::uint8_t* pixel) const {
    return !none && !Outside(pixel[0], channel[0]) && !Outside(pixel[1], channel[1]) &&
           !Outside(pixel[2], channel[2]);
  }
};

bool IsDesktop(WindowId window) {
  return window == kWholeScreen;
}

// A live copy of an inclusive screen rectangle; an empty bitmap on failure.
bool CaptureScreenRect(ScreenCapture& screen, int x1, int y1, int x2, int y2, Bitmap& out) {
  if (InclusiveSide(x1, x2) == 0 || InclusiveSide(y1, y2) == 0) {
    out = Bitmap();
    return false;
  }
  const bool copied = screen.CaptureScreen(Rect{x1, y1, x2, y2}, out);
  if (!copied) out = Bitmap();
  return copied;
}

std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

void PutLittleEndian(std::vector<char>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

bool CaptureWindow(Desktop& desktop, WindowId window, Bitmap& capture) {
  capture = Bitmap();
  Rect rect;
  if (!desktop.Windows().GetWindowRect(window, rect)) return false;
  // The outer rectangle's right and bottom are exclusive; taking them as
  // inclusive adds a column and a row, which the fixed offsets expect.
  return CaptureScreenRect(desktop.Capture(), rect.left, rect.top, rect.right, rect.bottom,
                           capture);
}

bool CaptureRegion(ImageState& images, WindowId window, int x1, int y1, int x2, int y2,
                   Bitmap& out) {
  if (!IsDesktop(window)) {
    out = CropBitmap(images.WindowCapture, x1, y1, x2, y2);
    return true;
  }
  if (InclusiveSide(x1, x2) == 0 || InclusiveSide(y1, y2) == 0 || images.screen == nullptr) {
    out = Bitmap();
    return false;
  }
  return CaptureScreenRect(*images.screen, x1, y1, x2, y2, out);
}

Bitmap CropBitmap(const Bitmap& source, int x1, int y1, int x2, int y2) {
  const int width = InclusiveSide(x1, x2);
  const int height = InclusiveSide(y1, y2);
  if (width == 0 || height == 0) return {};
  Bitmap crop(width, height);
  // Copy the part that overlaps the source; the rest stays black.
  const int left = std::max(x1, 0);
  const int right = std::min(x2, source.Width() - 1);
  const int top = std::max(y1, 0);
  const int bottom = std::min(y2, source.Height() - 1);
  if (left > right || top > bottom) return crop;
  const std::size_t bytes = static_cast<std::size_t>(right - left + 1) * 3;
  for (int y = top; y <= bottom; ++y) {
    std::copy_n(source.Row(y) + left * 3, bytes, crop.Row(y - y1) + (left - x1) * 3);
  }
  return crop;
}

int CountColour(const Bitmap& bitmap, Colour colour, int tolerance) {
  const ColourRange range(colour, tolerance);
  int count = 0;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint8_t* pixel = bitmap.Row(y);
    for (int x = 0; x < bitmap.Width(); ++x, pixel += 3) count += range.Matches(pixel);
  }
  return count;
}

int CountColourInRegion(ImageState& images, WindowId window, Colour colour, int x1, int y1, int x2,
                        int y2, int tolerance) {
  Bitmap region;
  CaptureRegion(images, window, x1, y1, x2, y2, region);
  return CountColour(region, colour, tolerance);
}

bool FindImage(const Bitmap& haystack, const Bitmap& needle, Point& found, int tolerance) {
  return SearchSubImage(haystack, needle, tolerance, 0, found);
}

bool FindImageFuzzy(const Bitmap& haystack, const Bitmap& needle, Point& found, int percent,
                    int tolerance) {
  const float area = static_cast<float>(needle.Width()) * static_cast<float>(needle.Height());
  const float allowed = static_cast<float>(percent) / 100.0f * area;
  // A budget below 0 still accepts a perfect match, exactly as 0 does; one
  // above the area accepts everything, exactly as the area does.
  const int budget = allowed <= 0.0f   ? 0
                     : allowed >= area ? static_cast<int>(area)
                                       : static_cast<int>(allowed);
  return SearchSubImage(haystack, needle, tolerance, budget, found);
}

bool FindImageFuzzyInRegion(ImageState& images, WindowId window, const Bitmap& needle, Point& found,
                            int x1, int y1, int x2, int y2, int percent, int tolerance) {
  Bitmap region;
  CaptureRegion(images, window, x1, y1, x2, y2, region);
  Point at;
  const bool hit = FindImageFuzzy(region, needle, at, percent, tolerance);
  if (!hit) return false;
  found = {at.x + x1, at.y + y1};
  return true;
}

bool FindImageInRegion(ImageState& images, WindowId window, const Bitmap& needle, Point& found,
                       int x1, int y1, int x2, int y2, int tolerance) {
  // An exact search is a fuzzy one with no mismatch allowed.
  return FindImageFuzzyInRegion(images, window, needle, found, x1, y1, x2, y2, 0, tolerance);
}

bool FindTemplate(ImageState& images, WindowId window, int id, Point& found, int x1, int y1, int x2,
                  int y2, int tolerance) {
  return FindTemplateFuzzy(images, window, id, found, x1, y1, x2, y2, 0, tolerance);
}

bool FindTemplateFuzzy(ImageState& images, WindowId window, int id, Point& found, int x1, int y1,
                       int x2, int y2, int percent, int tolerance) {
  if (id < 0 || id > std::numeric_limits<std::uint16_t>::max()) return false;
  const Bitmap picture = LoadTemplate(static_cast<std::uint16_t>(id));
  return FindImageFuzzyInRegion(images, window, picture, found, x1, y1, x2, y2, percent, tolerance);
}

bool FindColour(const Bitmap& bitmap, Colour colour, Point& found, int x1, int y1, int x2, int y2,
                int mode, int order, bool inclusive, int tolerance) {
  const int width = bitmap.Width();
  const int height = bitmap.Height();
  // Work in 64 bits so that the inclusive step cannot overflow; negative
  // starts count from 0.
  std::int64_t right = static_cast<std::int64_t>(x2) + (inclusive ? 1 : 0);
  std::int64_t bottom = static_cast<std::int64_t>(y2) + (inclusive ? 1 : 0);
  const int left = std::clamp(x1, 0, width);
  const int top = std::clamp(y1, 0, height);
  right = std::min<std::int64_t>(right, width);
  bottom = std::min<std::int64_t>(bottom, height);
  if (left == width || top == height) return false;

  found = {-1, -1};
  const bool knownScan = (mode == 0 || mode == 1) && (order == 0 || order == 1);
  if (!knownScan) return false;
  const ColourRange range(colour, tolerance);
  auto matches = [&](int x, int y) { return range.Matches(bitmap.Row(y) + x * 3); };

  if (mode == 1) {
    for (std::int64_t row = 0; row < bottom - top; ++row) {
      const int y = static_cast<int>(order == 0 ? top + row : bottom - 1 - row);
      for (int x = left; x < right; ++x) {
        if (matches(x, y)) {
          found = {x, y};
          return true;
        }
      }
    }
    return false;
  }
  // Mode 0: the extreme matching column, the topmost pixel within it.
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const bool better = found.x == -1 || (order == 0 ? x < found.x : x > found.x);
      if (better && matches(x, y)) found = {x, y};
    }
  }
  return found.x != -1;
}

bool MakeTwoColour(const Bitmap& source, Colour a, Colour b, Bitmap& out, int tolerance) {
  const ColourRange range(a, tolerance);
  const std::array<std::uint8_t, 3> bytesA{static_cast<std::uint8_t>(BlueOf(a)),
                                           static_cast<std::uint8_t>(GreenOf(a)),
                                           static_cast<std::uint8_t>(RedOf(a))};
  const std::array<std::uint8_t, 3> bytesB{static_cast<std::uint8_t>(BlueOf(b)),
                                           static_cast<std::uint8_t>(GreenOf(b)),
                                           static_cast<std::uint8_t>(RedOf(b))};
  Bitmap result(source.Width(), source.Height());
  bool matched = false;
  for (int y = 0; y < source.Height(); ++y) {
    const std::uint8_t* in = source.Row(y);
    std::uint8_t* pixel = result.Row(y);
    for (int x = 0; x < source.Width(); ++x, in += 3, pixel += 3) {
      const bool isA = range.Matches(in);
      matched |= isA;
      std::copy_n((isA ? bytesA : bytesB).data(), 3, pixel);
    }
  }
  // Built aside first, so `out` may be `source` itself.
  out = std::move(result);
  return matched;
}

bool HashBitmap(const Bitmap& bitmap, std::uint32_t& hash) {
  static const std::array<std::uint32_t, 256> table = MakeCrcTable();
  std::uint32_t h = 0xFFFFFFFFu;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint8_t* byte = bitmap.Row(y);
    for (int i = 0; i < bitmap.Width() * 3; ++i) h = ~(table[(h ^ byte[i]) & 0xFF] ^ (h >> 8));
  }
  hash = h;
  return !bitmap.Empty();
}

bool SaveBitmapFile(const Bitmap& bitmap, const std::string& path) {
  if (bitmap.Empty()) return false;
  const std::uint32_t pixelBytes = static_cast<std::uint32_t>(bitmap.Bytes().size());
  constexpr std::uint32_t kHeaders = 14 + 40;
  std::vector<char> header;
  // File header.
  header.push_back('B');
  header.push_back('M');
  PutLittleEndian(header, kHeaders + pixelBytes, 4);
  PutLittleEndian(header, 0, 4);  // reserved
  PutLittleEndian(header, kHeaders, 4);
  // Info header: bottom-up rows (positive height), 24 bits, no compression.
  PutLittleEndian(header, 40, 4);
  PutLittleEndian(header, static_cast<std::uint32_t>(bitmap.Width()), 4);
  PutLittleEndian(header, static_cast<std::uint32_t>(bitmap.Height()), 4);
  PutLittleEndian(header, 1, 2);   // planes
  PutLittleEndian(header, 24, 2);  // bits per pixel
  PutLittleEndian(header, 0, 4);   // BI_RGB
  PutLittleEndian(header, pixelBytes, 4);
  PutLittleEndian(header, 3780, 4);  // 96 dots per inch, in dots per metre
  PutLittleEndian(header, 3780, 4);
  PutLittleEndian(header, 0, 4);  // colours used
  PutLittleEndian(header, 0, 4);  // important colours

  // The stored layout already is the BMP's: rows bottom-up, padded to 4.
  // Only a new file is written: an existing file or a link at the path is
  // left alone, so a planted link cannot redirect the write.
  const UniqueFd file(
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (!file.valid()) return false;
  const bool written = WriteAll(file.get(), std::string_view(header.data(), header.size())) &&
                       WriteAll(file.get(), std::span<const std::uint8_t>(bitmap.Bytes()));
  if (!written) ::unlink(path.c_str());  // no half picture stays behind
  return written;
}

Bitmap LoadTemplate(std::uint16_t id) {
  return LoadPicture(id);
}

ImageSize BitmapSize(const Bitmap& bitmap) {
  return {bitmap.Width(), bitmap.Height()};
}

}  // namespace tallowin
