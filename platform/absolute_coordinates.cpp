#include "platform/absolute_coordinates.h"

#include <algorithm>
#include <cstdint>

namespace tallowin {

int NormaliseCoordinate(int pixel, int extent) {
  // A display one pixel wide has nothing to scale; avoid the division by zero.
  if (extent <= 1) return 0;
  const double scale = 65535.0 / (extent - 1);
  return static_cast<int>(scale * pixel);
}

int DenormaliseCoordinate(int normalised, int extent) {
  if (extent <= 1) return 0;
  const int target = std::clamp(normalised, 0, 65535);
  // Estimate from exact integer arithmetic, then settle on the smallest pixel
  // whose forward value reaches the target, using the forward formula itself
  // so that its floating-point rounding is matched.
  int pixel = static_cast<int>(static_cast<std::int64_t>(target) * (extent - 1) / 65535);
  pixel = std::clamp(pixel, 0, extent - 1);
  while (pixel < extent - 1 && NormaliseCoordinate(pixel, extent) < target) ++pixel;
  while (pixel > 0 && NormaliseCoordinate(pixel - 1, extent) >= target) --pixel;
  return pixel;
}

}  // namespace tallowin
