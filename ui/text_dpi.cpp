/*
 * Rounds the default GDK screen's text resolution, with -1 for no screen, as GDK reports an unset
 * one.
 */
#include "ui/text_dpi.h"

#include <gdk/gdk.h>

#include <cmath>

namespace tallowin {

int ToolkitTextDpi() {
  GdkScreen* screen = gdk_screen_get_default();
  const double resolution = screen != nullptr ? gdk_screen_get_resolution(screen) : -1;
  return resolution > 0 ? static_cast<int>(std::lround(resolution)) : 96;
}

}  // namespace tallowin
