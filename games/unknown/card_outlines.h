#pragma once

#include <cstdint>
#include <vector>

#include "base/bitmap.h"
#include "base/geometry.h"

namespace tallowin {

// Card corners found in a picture by their outlines: a straight horizontal
// edge meeting a straight vertical one, with a rounded corner of a few pixels
// allowed between them. An edge is a step in colour between neighbouring
// pixels, so the outline shows on any background: a plain felt, a gradient
// (whose steps are small) or a photograph (whose edges are short).
struct Corner {
  int x = 0;
  int y = 0;
};
struct CardCorners {
  std::vector<Corner> topLeft;     // the card's left column and top row
  std::vector<Corner> topRight;    // its right column and top row
  std::vector<Corner> bottomLeft;  // its left column and bottom row
};

// The colour step that counts as an edge: the largest channel difference.
inline constexpr int kEdgeStep = 40;
// How far a rounded corner may keep the two edges apart.
inline constexpr int kCornerRadius = 8;
// The shortest straight edge looked for, a card of about 40 pixels wide less
// its rounded corners.
inline constexpr int kShortestEdge = 24;
// How far down (or up) a side must go straight from a corner.
inline constexpr int kSideLength = 12;

// Every corner of the picture; an outline that shows twice (a soft edge two
// pixels wide, a frame drawn just inside the card) gives its outermost
// corner once.
CardCorners FindCardCorners(const Bitmap& picture);

// A corner tested on its own, for a layout already known: whether a card's
// top-left corner shows at `corner`, its top edge at least `edge` pixels
// long. A pixel of slack either way.
bool TopLeftCornerAt(const Bitmap& picture, Point corner, int edge);

// The largest channel difference between two pixels of the stored rows.
inline int ColourStep(const std::uint8_t* a, const std::uint8_t* b) {
  const int d0 = a[0] > b[0] ? a[0] - b[0] : b[0] - a[0];
  const int d1 = a[1] > b[1] ? a[1] - b[1] : b[1] - a[1];
  const int d2 = a[2] > b[2] ? a[2] - b[2] : b[2] - a[2];
  const int d = d0 > d1 ? d0 : d1;
  return d > d2 ? d : d2;
}

}  // namespace tallowin
