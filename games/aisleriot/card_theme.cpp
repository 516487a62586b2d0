#include "games/aisleriot/card_theme.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <sys/stat.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

namespace tallowin {

namespace {

constexpr int kColumns = 13;
constexpr int kRows = 5;
constexpr int kBackColumn = 2;
constexpr int kBackRow = 4;

// Far beyond any window: a sheet this large is not rendered.
constexpr int kMaxCardSide = 2000;
constexpr std::size_t kMaxThemeBytes = std::size_t{32} << 20;

struct HandleFree {
  void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
struct SurfaceFree {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoFree {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A theme name from the settings: a plain file name, possibly after a
// "kind:" prefix; nothing that could name a file elsewhere.
std::string ThemeFileName(std::string value) {
  const std::size_t colon = value.rfind(':');
  if (colon != std::string::npos) value = value.substr(colon + 1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\r')) value.pop_back();
  if (value.empty() || value.find('/') != std::string::npos || value.front() == '.') return {};
  if (value.find('.') == std::string::npos) value += ".svgz";
  return value;
}

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] == '/' ? std::string(value) : fallback;
}

}  // namespace

bool CardTheme::Load(const std::string& path) {
  svg_.clear();
  cards_.clear();
  width_ = height_ = 0;
  choice_ = {};
  path_ = path;
  if (!IsRegularFile(path)) return false;
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes;
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    if (bytes.size() > kMaxThemeBytes) return false;
  }
  // Parsed once here so that a broken file is known at once.
  GError* error = nullptr;
  std::unique_ptr<RsvgHandle, HandleFree> handle(
      rsvg_handle_new_from_data(bytes.data(), bytes.size(), &error));
  if (!handle) {
    if (error != nullptr) g_error_free(error);
    return false;
  }
  gdouble sheetWidth = 0, sheetHeight = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &sheetWidth, &sheetHeight) ||
      sheetWidth <= 0 || sheetHeight <= 0)
    return false;
  aspect_ = (sheetHeight / kRows) / (sheetWidth / kColumns);
  sheetWidth_ = sheetWidth;
  sheetHeight_ = sheetHeight;
  svg_ = std::move(bytes);
  return true;
}

int CardTheme::HeightFor(int width) const {
  // The game rounds the card's height up from the theme's proportions.
  return static_cast<int>(std::ceil(width * aspect_ - 0.05));
}

int CardTheme::WidthFor(int height) const {
  return aspect_ > 0 ? static_cast<int>(std::lround(height / aspect_)) : 0;
}

bool CardTheme::Render(int width, int height) {
  if (width == width_ && height == height_ && !cards_.empty()) return true;
  if (svg_.empty() || width <= 0 || height <= 0 || width > kMaxCardSide || height > kMaxCardSide)
    return false;
  GError* error = nullptr;
  std::unique_ptr<RsvgHandle, HandleFree> handle(
      rsvg_handle_new_from_data(svg_.data(), svg_.size(), &error));
  if (!handle) {
    if (error != nullptr) g_error_free(error);
    return false;
  }
  const int sheetWidth = width * kColumns, sheetHeight = height * kRows;
  std::unique_ptr<cairo_surface_t, SurfaceFree> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sheetWidth, sheetHeight));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
  {
    // Stretched to the sheet's size on each axis, as the game scales it:
    // a viewport of other proportions would centre the sheet instead.
    std::unique_ptr<cairo_t, CairoFree> cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), sheetWidth / sheetWidth_, sheetHeight / sheetHeight_);
    const RsvgRectangle viewport{0, 0, sheetWidth_, sheetHeight_};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
      if (error != nullptr) g_error_free(error);
      return false;
    }
  }
  cairo_surface_flush(surface.get());
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());

  auto cut = [&](int column, int row) {
    const int startX = column * width, startY = row * height;
    CardPicture card;
    card.width = width;
    card.height = height;
    card.bgr.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
    card.opaque.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
      const int sy = startY + y;
      if (sy < 0 || sy >= sheetHeight) continue;
      for (int x = 0; x < width; ++x) {
        const int sx = startX + x;
        if (sx < 0 || sx >= sheetWidth) continue;
        // Premultiplied ARGB in native order: blue, green, red, alpha in
        // memory on little-endian machines.
        const unsigned char* p = data + static_cast<std::size_t>(sy) * stride + 4 * sx;
        const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(x);
        card.opaque[i] = p[3] == 255;
        card.bgr[3 * i] = p[0];
        card.bgr[3 * i + 1] = p[1];
        card.bgr[3 * i + 2] = p[2];
      }
    }
    return card;
  };
  std::vector<CardPicture> cards;
  cards.reserve(53);
  for (int suit = 0; suit < 4; ++suit)
    for (int rank = 0; rank < kColumns; ++rank) cards.push_back(cut(rank, suit));
  cards.push_back(cut(kBackColumn, kBackRow));
  cards_ = std::move(cards);
  width_ = width;
  height_ = height;
  return true;
}

std::string AisleriotThemePath(const std::string& configHome, const std::string& dataHome) {
  const std::string fallback = "/usr/share/aisleriot/cards/bonded.svgz";
  std::string name;
  std::ifstream in(configHome + "/gnome-games/aisleriot");
  std::string line;
  bool inGroup = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.front() == '[') {
      inGroup = line.rfind("[Aisleriot Config]", 0) == 0;
      continue;
    }
    if (inGroup && line.rfind("Theme=", 0) == 0) name = ThemeFileName(line.substr(6));
  }
  if (name.empty()) return fallback;
  for (const std::string& folder :
       {dataHome + "/aisleriot/cards/", std::string("/usr/share/aisleriot/cards/"),
        std::string("/usr/share/card-themes/")}) {
    if (IsRegularFile(folder + name)) return folder + name;
  }
  return fallback;
}

std::string AisleriotThemePath() {
  const std::string home = EnvOr("HOME", "/nonexistent");
  return AisleriotThemePath(EnvOr("XDG_CONFIG_HOME", home + "/.config"),
                            EnvOr("XDG_DATA_HOME", home + "/.local/share"));
}

}  // namespace tallowin
