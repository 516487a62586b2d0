/*
 * Makes pure white see-through at drawing time. BuildMask gives each pixel 0 for white or 255 for
 * the rest, WithAlpha puts that mask as alpha on a copy, and the device context blends the result,
 * leaving image_ unchanged. A stretched draw builds the mask before scaling, because smooth
 * scaling mixes white with its neighbours and the exact test would then miss it.
 */
#include "ui/transparent_picture.h"

#include "ui/wx_picture.h"

namespace tallowin {
namespace {

bool IsPureWhite(const unsigned char* rgb) {
  return rgb[0] == 255 && rgb[1] == 255 && rgb[2] == 255;
}

// The picture as a bitmap whose transparent pixels carry alpha 0, so that
// the toolkit composes it over what is drawn already.
wxBitmap WithAlpha(const wxImage& picture, const wxImage& mask) {
  wxImage out = picture.Copy();
  // Allocates the alpha channel; until then GetAlpha returns null.
  out.SetAlpha();
  const unsigned char* m = mask.GetData();
  unsigned char* alpha = out.GetAlpha();
  const long pixels = static_cast<long>(out.GetWidth()) * out.GetHeight();
  // A mask pixel's three bytes are equal, so the first is enough. After scaling, 127 becomes clear
  // and 128 opaque.
  for (long i = 0; i < pixels; ++i) alpha[i] = m[i * 3] >= 128 ? 255 : 0;
  return wxBitmap(out);
}

}  // namespace

TransparentPicture::TransparentPicture(const Bitmap& picture) : image_(ToWxImage(picture)) {}
TransparentPicture::TransparentPicture(const wxImage& picture) : image_(picture) {
  // Drops the picture's own alpha, so that white alone decides what is transparent.
  if (image_.IsOk() && image_.HasAlpha()) image_.ClearAlpha();
}

wxImage TransparentPicture::BuildMask() const {
  if (!image_.IsOk()) return wxImage();
  wxImage mask(image_.GetWidth(), image_.GetHeight(), false);
  const unsigned char* in = image_.GetData();
  unsigned char* out = mask.GetData();
  const long pixels = static_cast<long>(image_.GetWidth()) * image_.GetHeight();
  for (long i = 0; i < pixels; ++i, in += 3, out += 3) {
    const unsigned char v = IsPureWhite(in) ? 0 : 255;
    out[0] = out[1] = out[2] = v;
  }
  return mask;
}

void TransparentPicture::DrawTransparent(wxDC& dc, int x, int y) const {
  if (!image_.IsOk()) return;
  dc.DrawBitmap(WithAlpha(image_, BuildMask()), x, y, false);
}

void TransparentPicture::DrawTransparentStretched(wxDC& dc, int x, int y, int width,
                                                  int height) const {
  if (!image_.IsOk() || width <= 0 || height <= 0) return;
  if (width == Width() && height == Height()) {
    DrawTransparent(dc, x, y);
    return;
  }
  // Picture and mask are scaled alike; half-covered pixels of the mask decide
  // by the half.
  const wxImage picture = image_.Scale(width, height, wxIMAGE_QUALITY_HIGH);
  const wxImage mask = BuildMask().Scale(width, height, wxIMAGE_QUALITY_HIGH);
  dc.DrawBitmap(WithAlpha(picture, mask), x, y, false);
}

}  // namespace tallowin
