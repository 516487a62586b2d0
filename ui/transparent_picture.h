#pragma once

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>

#include "base/bitmap.h"

namespace tallowin {

// A picture drawn with pure white (255, 255, 255) as its transparent colour:
// a white pixel shows what lies below, any other colour, even almost white,
// is drawn.
class TransparentPicture {
 public:
  TransparentPicture() = default;
  explicit TransparentPicture(const Bitmap& picture);
  explicit TransparentPicture(const wxImage& picture);

  bool IsOk() const { return image_.IsOk(); }
  int Width() const { return image_.IsOk() ? image_.GetWidth() : 0; }
  int Height() const { return image_.IsOk() ? image_.GetHeight() : 0; }

  // The mask both draws use: true where the picture is drawn.
  wxImage BuildMask() const;

  // Draws the whole picture with its top-left corner at (x, y). An empty
  // picture draws nothing.
  void DrawTransparent(wxDC& dc, int x, int y) const;
  // The same, scaled to width x height (smoothly; the transparent area
  // scales with it).
  void DrawTransparentStretched(wxDC& dc, int x, int y, int width, int height) const;

 private:
  wxImage image_;
};

}  // namespace tallowin
