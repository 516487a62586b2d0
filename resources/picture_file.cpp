#include "resources/picture_file.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

namespace tallowin {
namespace {

struct StbFree {
  void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

void AppendToVector(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

Bitmap DecodePicture(std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return {};
  }
  int width = 0;
  int height = 0;
  int channels = 0;
  std::unique_ptr<stbi_uc, StbFree> rgb(stbi_load_from_memory(
      bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 3));
  if (!rgb) return {};
  Bitmap bitmap(width, height);
  for (int y = 0; y < bitmap.Height(); ++y) {
    const stbi_uc* in = rgb.get() + static_cast<std::size_t>(y) * width * 3;
    std::uint8_t* out = bitmap.Row(y);
    for (int x = 0; x < width; ++x, in += 3, out += 3) {
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
    }
  }
  return bitmap;
}

Bitmap LoadPictureFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                  std::istreambuf_iterator<char>()};
  return DecodePicture(bytes);
}

bool SavePngFile(const Bitmap& bitmap, const std::string& path) {
  if (bitmap.Empty()) return false;
  const int width = bitmap.Width();
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * bitmap.Height() * 3);
  std::uint8_t* out = rgb.data();
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint8_t* in = bitmap.Row(y);
    for (int x = 0; x < width; ++x, in += 3, out += 3) {
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
    }
  }
  std::vector<std::uint8_t> png;
  if (!stbi_write_png_to_func(AppendToVector, &png, width, bitmap.Height(), 3, rgb.data(),
                              width * 3)) {
    return false;
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  file.close();
  return static_cast<bool>(file);
}

}  // namespace tallowin
