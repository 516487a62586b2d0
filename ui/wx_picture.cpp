/*
 * Converts between Bitmap, stored blue, green, red, and wxImage, stored red, green, blue, and
 * decodes PNG resources by id. The bitmap and icon loaders build on LoadWxImage and pass its
 * failure on as an invalid object.
 */
#include "ui/wx_picture.h"

#include <wx/imagpng.h>
#include <wx/mstream.h>

#include "resources/resources.h"

namespace tallowin {

wxImage ToWxImage(const Bitmap& picture) {
  if (picture.Empty()) return wxImage();
  // The false leaves the pixels unset, since the loops write them all.
  wxImage image(picture.Width(), picture.Height(), false);
  unsigned char* out = image.GetData();
  for (int y = 0; y < picture.Height(); ++y) {
    const std::uint8_t* row = picture.Row(y);
    for (int x = 0; x < picture.Width(); ++x, out += 3) {
      // Stored bytes 10, 20, 30 come out as 30, 20, 10.
      out[0] = row[x * 3 + 2];
      out[1] = row[x * 3 + 1];
      out[2] = row[x * 3];
    }
  }
  return image;
}

Bitmap FromWxImage(const wxImage& image) {
  if (!image.IsOk()) return Bitmap();
  Bitmap picture(image.GetWidth(), image.GetHeight());
  const unsigned char* in = image.GetData();
  for (int y = 0; y < picture.Height(); ++y) {
    std::uint8_t* row = picture.Row(y);
    for (int x = 0; x < picture.Width(); ++x, in += 3) {
      row[x * 3] = in[2];
      row[x * 3 + 1] = in[1];
      row[x * 3 + 2] = in[0];
    }
  }
  return picture;
}

wxImage LoadWxImage(int id) {
  const auto bytes = PictureBytes(id);
  if (bytes.empty()) return wxImage();
  // The toolkit owns its image handlers once they are added.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  // The stream reads `bytes` in place, so they must outlive the decoding.
  wxMemoryInputStream stream(bytes.data(), bytes.size());
  wxImage image;
  if (!image.LoadFile(stream, wxBITMAP_TYPE_PNG)) return wxImage();
  return image;
}

wxBitmap LoadWxBitmap(int id) {
  const wxImage image = LoadWxImage(id);
  return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

wxIcon LoadWxIcon(int id, int size) {
  wxImage image = LoadWxImage(id);
  if (!image.IsOk()) return wxIcon();
  if (image.GetWidth() != size || image.GetHeight() != size) {
    // Proportions are not kept: a 32 x 16 picture asked for at 16 becomes 16 x 16.
    image.Rescale(size, size, wxIMAGE_QUALITY_HIGH);
  }
  wxIcon icon;
  icon.CopyFromBitmap(wxBitmap(image));
  return icon;
}

}  // namespace tallowin
