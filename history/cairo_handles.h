/*
 * Ties cairo and Pango objects to std::unique_ptr, so each is given back through its own library's
 * release function when its owner goes out of scope or is reset. The release function is a
 * template argument, so the deleter holds no state.
 */
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>

namespace tallowin {

// Owners of the cairo and Pango objects the chart code makes.
template <typename T, void (*Release)(T*)>
struct ReleaseWith {
  void operator()(T* object) const {
    if (object != nullptr) Release(object);
  }
};

using CairoSurface =
    std::unique_ptr<cairo_surface_t, ReleaseWith<cairo_surface_t, cairo_surface_destroy>>;
using CairoContext = std::unique_ptr<cairo_t, ReleaseWith<cairo_t, cairo_destroy>>;
using CairoFontOptions =
    std::unique_ptr<cairo_font_options_t,
                    ReleaseWith<cairo_font_options_t, cairo_font_options_destroy>>;
using PangoFont = std::unique_ptr<PangoFontDescription,
                                  ReleaseWith<PangoFontDescription, pango_font_description_free>>;

// Pango layouts are GObjects, released by dropping one reference, so another holder can keep the
// layout alive.
struct GObjectUnref {
  void operator()(gpointer object) const {
    if (object != nullptr) g_object_unref(object);
  }
};
using PangoLayoutPtr = std::unique_ptr<PangoLayout, GObjectUnref>;

}  // namespace tallowin
