/*
 * Finds pictures compiled into the program by id, in its own table and then in tables registered
 * through static objects, and decodes them on request.
 */
#include "resources/resources.h"

#include <algorithm>
#include <vector>

#include "resources/picture_file.h"

namespace tallowin {
namespace {

std::vector<std::span<const EmbeddedPicture>>& RegisteredTables() {
  // Built on first use, so static objects in other source files can register in whatever order
  // they are initialised.
  static std::vector<std::span<const EmbeddedPicture>> tables;
  return tables;
}

const EmbeddedPicture* FindIn(std::span<const EmbeddedPicture> table, int id) {
  for (const EmbeddedPicture& picture : table) {
    if (picture.id == id) return &picture;
  }
  return nullptr;
}

}  // namespace

PictureTableRegistration::PictureTableRegistration(std::span<const EmbeddedPicture> table) {
  // Only the span is kept, so the table itself must outlive later lookups.
  RegisteredTables().push_back(table);
}

std::span<const std::uint8_t> PictureBytes(int id) {
  const EmbeddedPicture* picture = FindIn(ProgramPictures(), id);
  // When registered tables share an id, the one registered first wins.
  for (auto table : RegisteredTables()) {
    if (picture) break;
    picture = FindIn(table, id);
  }
  if (!picture) return {};
  return {picture->bytes, picture->size};
}

Bitmap LoadPicture(int id) {
  std::span<const std::uint8_t> bytes = PictureBytes(id);
  if (bytes.empty()) return {};
  return DecodePicture(bytes);
}

}  // namespace tallowin
