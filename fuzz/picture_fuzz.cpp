// Fuzz target: the picture loader (PNG and BMP) on any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "resources/picture_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tallowin;
  const PictureLoad load = DecodePictureBytes(std::span(data, size));
  // A picture or a one-line reason, never both; a picture within the limits.
  if (load.ok() == load.picture.Empty()) std::abort();
  if (!load.ok() && load.error.find('\n') != std::string::npos) std::abort();
  if (load.ok()) {
    const Bitmap& p = load.picture;
    if (p.Width() > kMaxPictureSide || p.Height() > kMaxPictureSide ||
        static_cast<std::int64_t>(p.Width()) * p.Height() > kMaxPicturePixels) {
      std::abort();
    }
  }
  return 0;
}
