#pragma once

#include <cstdint>
#include <string>

#include "base/bitmap.h"
#include "base/geometry.h"
#include "platform/platform.h"

// Image operations on screen captures: capture, crop, count, search, reduce to
// two colours, fingerprint and save. Every rectangle is inclusive, given as
// (x1, y1, x2, y2): it covers x1..x2 and y1..y2, so its picture is
// (x2 - x1 + 1) x (y2 - y1 + 1). Rectangles of kWholeScreen are screen
// coordinates; those of any other window are offsets from the top-left corner
// of the window's outer rectangle, the coordinates of WindowCapture. Colours
// are 0x00BBGGRR; a pixel matches a colour within tolerance t when each of its
// three channels differs by at most t. Everything runs on the user-interface
// thread. The operations that read the capture or the tolerance are handed
// the ImageState they work on.

namespace tallowin {

// The image state of a screen reader, which owns one (one per program).
struct ImageState {
  // The last capture of the game window (CaptureWindow fills it); crops of
  // any window but kWholeScreen are cut from it.
  Bitmap WindowCapture;
  // Where live crops of kWholeScreen come from; without one they fail.
  ScreenCapture* screen = nullptr;
};

// The window id that stands for the whole screen, read live: its rectangles
// are screen coordinates. No desktop gives a window this id.
inline constexpr WindowId kWholeScreen = ~WindowId{0};

// Copies the window's outer rectangle, taken as inclusive (one column and one
// row more than the window), from the screen into `capture`. False when the
// window has no rectangle or the screen copy fails.
bool CaptureWindow(Desktop& desktop, WindowId window, Bitmap& capture);

// kWholeScreen: a live copy of the screen rectangle from images.screen. Any
// other window (whatever window is passed): a crop of WindowCapture.
bool CaptureRegion(ImageState& images, WindowId window, int x1, int y1, int x2, int y2,
                   Bitmap& out);

// The inclusive rectangle of `source`, always (x2 - x1 + 1) x (y2 - y1 + 1);
// pixels outside the source are black. An empty or inverted rectangle, or one
// wider or taller than kMaxCropSide, gives an empty bitmap.
inline constexpr int kMaxCropSide = 1 << 15;
Bitmap CropBitmap(const Bitmap& source, int x1, int y1, int x2, int y2);

// Number of pixels matching `colour` within `tolerance`.
int CountColour(const Bitmap& bitmap, Colour colour, int tolerance);
int CountColourInRegion(ImageState& images, WindowId window, Colour colour, int x1, int y1, int x2,
                        int y2, int tolerance);

// First position (topmost, then leftmost) where every needle pixel matches
// the haystack within the per-channel `tolerance`. On success `found` is the centre of the
// match (x + w / 2, y + h / 2); on failure it is not written. An empty needle
// or haystack, or a needle larger than the haystack, is never found.
bool FindImage(const Bitmap& haystack, const Bitmap& needle, Point& found, int tolerance);

// As FindImage, but a candidate may have up to (percent / 100) * (w * h)
// mismatching pixels (single precision, truncated).
bool FindImageFuzzy(const Bitmap& haystack, const Bitmap& needle, Point& found, int percent,
                    int tolerance);

// Searches the rectangle of the window (see CaptureRegion); `found` is in the
// window's coordinates.
bool FindImageInRegion(ImageState& images, WindowId window, const Bitmap& needle, Point& found,
                       int x1, int y1, int x2, int y2, int tolerance);
bool FindImageFuzzyInRegion(ImageState& images, WindowId window, const Bitmap& needle, Point& found,
                            int x1, int y1, int x2, int y2, int percent, int tolerance);

// As the InRegion searches, with the picture resource `id` as the needle. A
// missing resource is never found.
bool FindTemplate(ImageState& images, WindowId window, int id, Point& found, int x1, int y1, int x2,
                  int y2, int tolerance);
bool FindTemplateFuzzy(ImageState& images, WindowId window, int id, Point& found, int x1, int y1,
                       int x2, int y2, int percent, int tolerance);

// One pixel matching `colour` within `tolerance` in x1..x2-1, y1..y2-1
// (x1..x2, y1..y2 when `inclusive`).
//   mode 0, order 0: leftmost matching column, topmost pixel in it
//   mode 0, order 1: rightmost matching column, topmost pixel in it
//   mode 1, order 0: first match scanning rows from the top, left to right
//   mode 1, order 1: first match scanning rows from the bottom, left to right
// When the rectangle starts at or past the bitmap's right or bottom edge the
// result is false and `found` is not written; otherwise `found` is the pixel
// or (-1, -1).
bool FindColour(const Bitmap& bitmap, Colour colour, Point& found, int x1, int y1, int x2, int y2,
                int mode, int order, bool inclusive, int tolerance);

// Every pixel of `source` matching colour A within `tolerance` becomes exactly
// A, every other one exactly B; the result goes to `out`, which may be
// `source` itself. True when at least one pixel matched A.
bool MakeTwoColour(const Bitmap& source, Colour a, Colour b, Bitmap& out, int tolerance);

// 32-bit fingerprint of the pixel bytes (blue, green, red; rows from the top;
// no row padding): a CRC-32 table step with the whole value complemented
// after every byte, starting at 0xFFFFFFFF, no final complement. An empty
// bitmap has no pixels: `hash` becomes 0xFFFFFFFF and the result is false.
bool HashBitmap(const Bitmap& bitmap, std::uint32_t& hash);

// Writes a standard 24-bit BMP file as a new file: never through a link and
// never over an existing file. False for an empty bitmap, when something
// already is at `path` or when the file cannot be written.
bool SaveBitmapFile(const Bitmap& bitmap, const std::string& path);

// The picture resource `id`; empty when there is none.
Bitmap LoadTemplate(std::uint16_t id);

struct ImageSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const ImageSize&, const ImageSize&) = default;
};
ImageSize BitmapSize(const Bitmap& bitmap);

}  // namespace tallowin
