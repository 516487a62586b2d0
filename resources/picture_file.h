#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/bitmap.h"

namespace tallowin {

// Limits on pictures that come from outside: a screenshot fits well within
// them, and nothing larger is decoded or even read.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{64} << 20;  // 64 megapixels
// The largest uncompressed BMP within the pixel limit, with room for headers.
inline constexpr std::size_t kMaxPictureFileBytes = std::size_t{200} << 20;

// A decoded picture, or the reason there is none: a one-line message (empty
// exactly when `picture` holds the picture).
struct PictureLoad {
  Bitmap picture;
  std::string error;
  bool ok() const { return error.empty(); }
};

// Decodes PNG or BMP bytes, told apart by their signatures; every other
// format is refused. The size in the header is checked against the limits
// before any pixel memory is taken. Any alpha channel is dropped.
PictureLoad DecodePictureBytes(std::span<const std::uint8_t> bytes);

// Reads and decodes the picture file at `path`. Only a regular file is read
// (a link to one is fine); a directory, FIFO, device or socket is refused
// without blocking, as is a file larger than kMaxPictureFileBytes.
PictureLoad ReadPictureFile(const std::string& path);

// The same, for callers that only need the picture: empty on any failure.
Bitmap DecodePicture(std::span<const std::uint8_t> bytes);
Bitmap LoadPictureFile(const std::string& path);

// Writes `bitmap` as a 24-bit PNG file. The new file is written beside `path`
// under a temporary name and then renamed over `path`, so a link at `path` is
// replaced rather than followed and readers never see half a file. False for
// an empty bitmap or when the file cannot be written.
bool SavePngFile(const Bitmap& bitmap, const std::string& path);

}  // namespace tallowin
