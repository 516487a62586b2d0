#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/bitmap.h"

namespace tallowin {

// One picture compiled into the program: the bytes of its PNG file.
struct EmbeddedPicture {
  int id = 0;
  const std::uint8_t* bytes = nullptr;
  std::size_t size = 0;
};

// The pictures of resources/, sorted by id (generated at build time).
std::span<const EmbeddedPicture> ProgramPictures();

// The PNG bytes of picture `id`: the program's own first, then any
// registered table; empty when no table has it.
std::span<const std::uint8_t> PictureBytes(int id);

// Picture `id` decoded; empty when it is missing or cannot be read.
Bitmap LoadPicture(int id);

// Adds a further table to those PictureBytes() searches, for the lifetime of
// the program. Generated tables declare one as a static object.
class PictureTableRegistration {
 public:
  explicit PictureTableRegistration(std::span<const EmbeddedPicture> table);
};

}  // namespace tallowin
