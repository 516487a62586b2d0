#pragma once

namespace tallowin {

// Absolute mouse moves carry coordinates normalised to 0..65535 over the
// primary display. A pixel x of a display `extent` pixels wide becomes
// trunc((65535.0 / (extent - 1)) * x), computed in double precision with the
// quotient first, so the last pixel maps to exactly 65535.
int NormaliseCoordinate(int pixel, int extent);

// The pixel that a normalised coordinate lands on: the smallest pixel whose
// normalised value reaches it, clamped to the display. It undoes
// NormaliseCoordinate exactly for every pixel of the display.
int DenormaliseCoordinate(int normalised, int extent);

}  // namespace tallowin
