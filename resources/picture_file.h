#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "base/bitmap.h"

namespace tallowin {

// A PNG (or BMP) picture decoded into a Bitmap; any alpha channel is dropped.
// Empty when the bytes are not a picture stb can read.
Bitmap DecodePicture(std::span<const std::uint8_t> bytes);

// The picture file at `path` decoded; empty when it is missing or unreadable.
Bitmap LoadPictureFile(const std::string& path);

// Writes `bitmap` as a 24-bit PNG file, replacing any file at `path`. False
// for an empty bitmap or when the file cannot be written.
bool SavePngFile(const Bitmap& bitmap, const std::string& path);

}  // namespace tallowin
