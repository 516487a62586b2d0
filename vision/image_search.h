#pragma once

#include "base/bitmap.h"
#include "base/geometry.h"

namespace tallowin {

// The sub-image search under FindImage and FindImageFuzzy: the top-most, then
// left-most position where at most `budget` needle pixels differ from the
// haystack by more than `tolerance` in some channel. On success `found` is
// the match's centre; otherwise it is not written.
bool SearchSubImage(const Bitmap& haystack, const Bitmap& needle, int tolerance, int budget,
                    Point& found);

}  // namespace tallowin
