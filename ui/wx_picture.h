#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>

#include "base/bitmap.h"

namespace tallowin {

// The program's pictures as the toolkit draws them. Each gives an invalid
// (not IsOk) result when the picture is missing or unreadable.
wxImage ToWxImage(const Bitmap& picture);
Bitmap FromWxImage(const wxImage& image);
// Picture `id` with its alpha channel, if any.
wxImage LoadWxImage(int id);
wxBitmap LoadWxBitmap(int id);
// Picture `id` scaled to size x size, as an icon.
wxIcon LoadWxIcon(int id, int size);

}  // namespace tallowin
