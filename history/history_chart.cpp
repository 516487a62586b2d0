/*
 * Draws the win-rate chart of counted games as pixels or as SVG text and can save either to a
 * file. Both forms pass their data from BuildChartData through DrawChart, so they differ only in
 * the cairo surface that receives the drawing. A refused size or a failed drawing comes back as an
 * empty Bitmap or string, and SaveHistoryChart turns a failure into a message for the caller.
 */
#include "history/history_chart.h"

#include <cairo-svg.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "base/file_write.h"
#include "history/cairo_handles.h"
#include "resources/picture_file.h"

namespace tallowin {

namespace {

// cairo hands over the document in pieces, so each call appends to the string that the surface was
// created with; bytes may hold any value, hence the explicit length.
cairo_status_t AppendTo(void* text, const unsigned char* bytes, unsigned int length) {
  static_cast<std::string*>(text)->append(reinterpret_cast<const char*>(bytes), length);
  return CAIRO_STATUS_SUCCESS;
}

// cairo names the drawing's group after a counter of the whole process
// ("surface7"); a fixed name makes the same chart the same document.
void NameTheDrawing(std::string& svg) {
  const std::string prefix = "<g id=\"surface";
  const std::size_t at = svg.find(prefix);
  if (at == std::string::npos) return;
  std::size_t end = at + prefix.size();
  while (end < svg.size() && svg[end] >= '0' && svg[end] <= '9') ++end;
  // Only the text up to the closing quote is replaced, so <g id="surface7"> becomes <g
  // id="chart">. Where something other than a quote follows the digits, the document stays as it
  // was.
  if (end < svg.size() && svg[end] == '"') svg.replace(at, end - at, "<g id=\"chart");
}

// The extension in lower case without its dot: "out/Chart.PNG" gives "png". A dot before the last
// slash belongs to a directory, so "a.b/chart" gives an empty string.
std::string Extension(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string extension = path.substr(dot + 1);
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension;
}

// An error of 0 means that no system reason is known, and the message then ends after the path.
std::string CannotWrite(const std::string& path, int error) {
  return "cannot write " + path + (error != 0 ? ": " + std::string(std::strerror(error)) : "");
}

}  // namespace

Bitmap RenderHistoryChart(const std::vector<GameRecord>& games, ChartSize size, GameTally earlier) {
  return RenderChart(BuildChartData(games, earlier), size);
}

Bitmap RenderChart(const ChartData& data, ChartSize size) {
  if (!IsChartSize(size)) return {};
  const CairoSurface surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width, size.height));
  const CairoContext cr(cairo_create(surface.get()));
  if (!DrawChart(cr.get(), data, size)) return {};
  // Pending drawing must reach the image memory before the pixels are read directly.
  cairo_surface_flush(surface.get());
  const unsigned char* pixels = cairo_image_surface_get_data(surface.get());
  if (pixels == nullptr) return {};
  const int stride = cairo_image_surface_get_stride(surface.get());
  // The surface has four bytes a pixel and its own row length, the bitmap three bytes in the order
  // blue, green, red, so rows are found by stride and copied pixel by pixel.
  Bitmap bitmap(size.width, size.height);
  for (int y = 0; y < size.height; ++y) {
    // Each pixel is a native-endian 32-bit word 0x00RRGGBB.
    const auto* from = reinterpret_cast<const std::uint32_t*>(pixels + std::size_t(y) * stride);
    std::uint8_t* to = bitmap.Row(y);
    for (int x = 0; x < size.width; ++x) {
      const std::uint32_t pixel = from[x];
      *to++ = static_cast<std::uint8_t>(pixel);
      *to++ = static_cast<std::uint8_t>(pixel >> 8);
      *to++ = static_cast<std::uint8_t>(pixel >> 16);
    }
  }
  return bitmap;
}

std::string HistoryChartSvg(const std::vector<GameRecord>& games, ChartSize size,
                            GameTally earlier) {
  if (!IsChartSize(size)) return {};
  // Declared outside the block so that it outlives the surface, which keeps its address and may
  // still write to it while being destroyed, on the early returns too.
  std::string svg;
  {
    const CairoSurface surface(
        cairo_svg_surface_create_for_stream(AppendTo, &svg, size.width, size.height));
    // Pixels, as the PNG of the same size: "px" rather than cairo's points.
    cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
    const CairoContext cr(cairo_create(surface.get()));
    if (!DrawChart(cr.get(), BuildChartData(games, earlier), size)) return {};
    // Finishing makes cairo write out the rest of the document; only after that does the status
    // cover the whole output and the string hold all of it.
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return {};
  }
  NameTheDrawing(svg);
  return svg;
}

bool SaveHistoryChart(const std::vector<GameRecord>& games, const std::string& path,
                      std::string& error, GameTally earlier) {
  const std::string extension = Extension(path);
  if (extension == "png") {
    // Cleared first, so that a failure which sets no errno is not reported with the reason of some
    // earlier call.
    errno = 0;
    if (SavePngFile(RenderHistoryChart(games, ChartSizeFor(1), earlier), path)) return true;
    error = CannotWrite(path, errno);
    return false;
  }
  if (extension == "svg") {
    const std::string svg = HistoryChartSvg(games, ChartSizeFor(1), earlier);
    // Checked before ReplaceFile, so a failed drawing leaves a file already at this path
    // untouched.
    if (svg.empty()) {
      error = "cannot draw the chart for " + path;
      return false;
    }
    const FileWriteResult written = ReplaceFile(path, svg, 0644);
    if (written) return true;
    error = CannotWrite(path, written.error);
    return false;
  }
  error = "cannot save the chart as " + path + ": the name must end in .png or .svg";
  return false;
}

}  // namespace tallowin
