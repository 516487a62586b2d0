/*
 * Turns PNG or BMP bytes into a Bitmap with blue, green, red pixels, and writes such a bitmap back
 * as PNG. ReadPictureFile loads a file into memory and hands it to DecodePictureBytes, which picks
 * DecodePng or DecodeBmp by signature. Both decoders pass the header's size through SizeProblem
 * before they build the bitmap, and their failures leave through Refuse with an empty picture and
 * a message. DecodePicture and LoadPictureFile take the same paths but drop the message.
 * SavePngFile encodes in memory first and only then replaces the target.
 */
#include "resources/picture_file.h"

#include <fcntl.h>
#include <spng.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "base/file_write.h"
#include "base/unique_fd.h"

namespace tallowin {
namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// `why` must not be empty: ok() looks only at the message, so an empty one would pass off the
// empty bitmap as a success.
PictureLoad Refuse(std::string why) {
  return {Bitmap(), std::move(why)};
}

// The length is tested first, so std::equal does not read past the end of a short or empty input.
bool StartsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// Checked before any pixel memory is taken.
std::string SizeProblem(std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0) return "picture has no pixels";
  // The sides are tested before the product, which therefore stays at or below 16384 x 16384. A
  // picture of 16384 x 4096 has exactly 64 << 20 pixels and passes; 16384 x 4097 is refused.
  if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels) {
    return "picture of " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels is larger than the limit (" + std::to_string(kMaxPictureSide) +
           " a side, 64 megapixels)";
  }
  return {};
}

// ---- PNG ------------------------------------------------------------------

struct SpngFree {
  // Lets unique_ptr free the context on each of DecodePng's returns.
  void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};

// One decoded row (red, green, blue) into row y of the picture (blue, green,
// red).
void CopyRgbRow(const std::uint8_t* in, Bitmap& bitmap, int y) {
  std::uint8_t* out = bitmap.Row(y);
  for (int x = 0; x < bitmap.Width(); ++x, in += 3, out += 3) {
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
  }
}

PictureLoad DecodePng(std::span<const std::uint8_t> bytes) {
  const std::unique_ptr<spng_ctx, SpngFree> context(spng_ctx_new(0));
  if (!context) return Refuse("out of memory");
  spng_ctx* png = context.get();
  // Ancillary chunks (text, colour profiles) are never needed: keep their
  // memory small, and let a damaged one be skipped rather than fail the load.
  spng_set_chunk_limits(png, std::size_t{1} << 20, std::size_t{4} << 20);
  spng_set_crc_action(png, SPNG_CRC_ERROR, SPNG_CRC_DISCARD);
  // spng reads from this buffer without copying it, so `bytes` has to stay alive until decoding
  // ends.
  spng_set_png_buffer(png, bytes.data(), bytes.size());

  spng_ihdr header{};
  if (const int error = spng_get_ihdr(png, &header)) {
    return Refuse(std::string("damaged PNG: ") + spng_strerror(error));
  }
  if (std::string problem = SizeProblem(header.width, header.height); !problem.empty()) {
    return Refuse(std::move(problem));
  }
  std::size_t size = 0;
  if (const int error = spng_decoded_image_size(png, SPNG_FMT_RGB8, &size)) {
    return Refuse(std::string("damaged PNG: ") + spng_strerror(error));
  }
  Bitmap bitmap(static_cast<int>(header.width), static_cast<int>(header.height));
  // RGB8 takes three bytes a pixel, so a picture 100 wide has rows of 300 bytes. SizeProblem has
  // already ruled out a height of zero.
  const std::size_t rowBytes = size / header.height;
  if (header.interlace_method == SPNG_INTERLACE_NONE) {
    // Row by row into the picture: no second copy of the whole image.
    if (const int error =
            spng_decode_image(png, nullptr, 0, SPNG_FMT_RGB8, SPNG_DECODE_PROGRESSIVE)) {
      return Refuse(std::string("damaged PNG: ") + spng_strerror(error));
    }
    std::vector<std::uint8_t> row(rowBytes);
    int error = 0;
    spng_row_info info{};
    // spng_decode_row reports SPNG_EOI together with the last row, so that row is still copied
    // before the loop ends. Any other nonzero code stops the loop, and the picture is then refused
    // as a whole rather than returned half filled.
    while ((error = spng_get_row_info(png, &info)) == 0 &&
           ((error = spng_decode_row(png, row.data(), row.size())) == 0 || error == SPNG_EOI)) {
      CopyRgbRow(row.data(), bitmap, static_cast<int>(info.row_num));
      if (error == SPNG_EOI) break;
    }
    if (error != SPNG_EOI) return Refuse(std::string("damaged PNG: ") + spng_strerror(error));
    return {std::move(bitmap), {}};
  }
  // Interlaced rows arrive in passes: decode the whole image first.
  std::vector<std::uint8_t> rgb(size);
  if (const int error = spng_decode_image(png, rgb.data(), rgb.size(), SPNG_FMT_RGB8, 0)) {
    return Refuse(std::string("damaged PNG: ") + spng_strerror(error));
  }
  for (int y = 0; y < bitmap.Height(); ++y) {
    CopyRgbRow(rgb.data() + static_cast<std::size_t>(y) * rowBytes, bitmap, y);
  }
  return {std::move(bitmap), {}};
}

// ---- BMP ------------------------------------------------------------------

std::uint32_t LittleEndian(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
  // Starts from the highest byte: 36 01 00 00 gives 0x136, which is 310. Nothing is bounds-checked
  // here, so callers test the length first, and `count` may be at most 4.
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

// Uncompressed 24- and 32-bit BMP files (the kinds screenshots and our own
// writer make), rows bottom-up or top-down. 32-bit pixels are read as
// blue, green, red and an unused byte.
PictureLoad DecodeBmp(std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kFileHeader = 14;
  // The fixed fields read below end at offset 34, inside these 54 bytes. The test also keeps the
  // subtraction in the infoSize check from wrapping.
  if (bytes.size() < kFileHeader + 40) return Refuse("damaged BMP: header cut short");
  const std::uint32_t infoSize = LittleEndian(bytes, 14, 4);
  if (infoSize < 40 || infoSize > bytes.size() - kFileHeader) {
    return Refuse("unsupported BMP: info header of " + std::to_string(infoSize) + " bytes");
  }
  // The file holds signed 32-bit values. Widening them to 64 bits lets even the lowest height be
  // negated without overflow; -600 means 600 rows stored top-down.
  const std::int64_t width = static_cast<std::int32_t>(LittleEndian(bytes, 18, 4));
  const std::int64_t signedHeight = static_cast<std::int32_t>(LittleEndian(bytes, 22, 4));
  const std::uint32_t bits = LittleEndian(bytes, 28, 2);
  const std::uint32_t compression = LittleEndian(bytes, 30, 4);
  const std::uint32_t pixelsAt = LittleEndian(bytes, 10, 4);
  const bool topDown = signedHeight < 0;
  const std::int64_t height = topDown ? -signedHeight : signedHeight;
  if (std::string problem = SizeProblem(width, height); !problem.empty()) {
    return Refuse(std::move(problem));
  }
  // BI_RGB; BI_BITFIELDS is accepted for 32 bits with the usual masks.
  const bool bitfields32 = compression == 3 && bits == 32 && infoSize >= 52 &&
                           LittleEndian(bytes, 54, 4) == 0x00FF0000 &&
                           LittleEndian(bytes, 58, 4) == 0x0000FF00 &&
                           LittleEndian(bytes, 62, 4) == 0x000000FF;
  // The masks are read only when infoSize is at least 52, which puts their last byte, at offset
  // 65, inside the file. Other masks are refused because the copy loop expects blue, green, red
  // order.
  if ((bits != 24 && bits != 32) || (compression != 0 && !bitfields32)) {
    return Refuse("unsupported BMP: " + std::to_string(bits) + " bits per pixel, compression " +
                  std::to_string(compression) + " (only uncompressed 24 and 32 bits)");
  }
  const std::size_t pixelBytes = bits / 8;
  // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits take 15 bytes, and (15 + 3) &
  // ~3 gives 16.
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * pixelBytes + 3) & ~std::size_t{3};
  const std::size_t needed = rowBytes * static_cast<std::size_t>(height);
  // pixelsAt comes from the file, so it is compared with the size before the subtraction, which
  // would otherwise wrap to a huge number. Extra bytes after the pixels are accepted.
  if (pixelsAt > bytes.size() || bytes.size() - pixelsAt < needed) {
    return Refuse("damaged BMP: pixel data cut short");
  }
  Bitmap bitmap(static_cast<int>(width), static_cast<int>(height));
  for (int y = 0; y < bitmap.Height(); ++y) {
    // Bottom-up files store the last row first: with a height of 10, picture row 0 comes from
    // stored row 9.
    const std::size_t stored =
        topDown ? static_cast<std::size_t>(y) : static_cast<std::size_t>(height - 1 - y);
    const std::uint8_t* in = bytes.data() + pixelsAt + stored * rowBytes;
    std::uint8_t* out = bitmap.Row(y);
    // The stored order already matches the bitmap, so no swap is needed. `in` advances by 3 or 4
    // bytes, which skips the fourth byte of a 32-bit pixel.
    for (int x = 0; x < bitmap.Width(); ++x, in += pixelBytes, out += 3) std::copy_n(in, 3, out);
  }
  return {std::move(bitmap), {}};
}

// ---- Files ----------------------------------------------------------------

std::string ErrnoText(int error) {
  return std::strerror(error);
}

// Callback for stb's PNG writer; `context` is the vector SavePngFile passes along. Appending keeps
// the output whole however many pieces it comes in.
void AppendToVector(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

PictureLoad DecodePictureBytes(std::span<const std::uint8_t> bytes) {
  if (StartsWith(bytes, kPngSignature)) return DecodePng(bytes);
  constexpr std::uint8_t kBmpSignature[2] = {'B', 'M'};
  if (StartsWith(bytes, kBmpSignature)) return DecodeBmp(bytes);
  // Empty input matches neither signature and gets its own message here.
  return Refuse(bytes.empty() ? "empty file" : "not a PNG or BMP picture");
}

PictureLoad ReadPictureFile(const std::string& path) {
  // Non-blocking, so that opening a FIFO cannot wait for a writer; the file
  // kind is then checked on what was opened.
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!fd.valid()) return Refuse(ErrnoText(errno));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return Refuse(ErrnoText(errno));
  if (S_ISDIR(info.st_mode)) return Refuse("is a directory, not a picture file");
  if (!S_ISREG(info.st_mode)) return Refuse("not a regular file");
  // Tested before the buffer is allocated, so the limit also bounds the memory taken here.
  if (static_cast<std::uint64_t>(info.st_size) > kMaxPictureFileBytes) {
    return Refuse("file of " + std::to_string(info.st_size) + " bytes is larger than the limit (" +
                  std::to_string(kMaxPictureFileBytes) + ")");
  }
  // Reads what fstat promised, and one byte more to notice a file that grows.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t got = 0;
  // A read may return less than was asked for, so this goes on until the end of the file or a full
  // buffer. A call interrupted by a signal is repeated.
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Refuse(ErrnoText(errno));
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  // A 1000-byte file gets a buffer of 1001 bytes, and filling it means there was more than fstat
  // reported. A file that shrank is not caught here: the bytes that were read go to the decoder.
  if (got == bytes.size()) return Refuse("file grew while it was read");
  bytes.resize(got);
  return DecodePictureBytes(bytes);
}

Bitmap DecodePicture(std::span<const std::uint8_t> bytes) {
  return DecodePictureBytes(bytes).picture;
}

Bitmap LoadPictureFile(const std::string& path) {
  return ReadPictureFile(path).picture;
}

bool SavePngFile(const Bitmap& bitmap, const std::string& path) {
  // empty() must come before back(), which is undefined on an empty string. A path ending in a
  // slash cannot name a file.
  if (bitmap.Empty() || path.empty() || path.back() == '/') return false;
  const int width = bitmap.Width();
  // The cast makes the product a size_t instead of an int. Rows are packed without padding, hence
  // the stride of width * 3 given to stb.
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
  // If encoding fails, the function returns before ReplaceFile, so a file already at `path` stays
  // as it was.
  std::vector<std::uint8_t> png;
  if (!stbi_write_png_to_func(AppendToVector, &png, width, bitmap.Height(), 3, rgb.data(),
                              width * 3)) {
    return false;
  }
  // An unnamed file in the target's folder gets a name only once it is
  // complete, so a killed run leaves no temporary file behind.
  const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
  return ReplaceFile(path, bytes, 0644).ok();
}

}  // namespace tallowin
