#include "games/aisleriot/card_theme.h"

#include <cairo.h>
// The game draws its cards with librsvg's element-wise calls, deprecated
// since; the reader draws them the same way to get the same pixels.
#define RSVG_DISABLE_DEPRECATION_WARNINGS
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
  handle_.reset();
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
  // Parsed once here, so that a broken file is known at once, and kept for
  // every size rendered later.
  GError* error = nullptr;
  std::shared_ptr<RsvgHandle> handle(rsvg_handle_new_from_data(bytes.data(), bytes.size(), &error),
                                     HandleFree{});
  if (!handle) {
    if (error != nullptr) g_error_free(error);
    return false;
  }
  // The game takes the sheet's size in whole pixels and cuts it into 13 x 5
  // cells of that size over 13 and 5; the cells' proportions are the cards'.
  RsvgDimensionData size{};
  rsvg_handle_get_dimensions(handle.get(), &size);
  if (size.width <= 0 || size.height <= 0) return false;
  sheetWidth_ = size.width;
  sheetHeight_ = size.height;
  aspect_ = (sheetHeight_ / kRows) / (sheetWidth_ / kColumns);
  svg_ = std::move(bytes);
  handle_ = std::move(handle);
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
  if (!handle_ || width <= 0 || height <= 0 || width > kMaxCardSide || height > kMaxCardSide)
    return false;
  const double cellWidth = sheetWidth_ / kColumns, cellHeight = sheetHeight_ / kRows;
  std::unique_ptr<cairo_surface_t, SurfaceFree> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
  const int stride = cairo_image_surface_get_stride(surface.get());

  // One card as the game draws it: only the card's own element (named like
  // "#club_queen"), its cell
  // scaled to the card's size on each axis. Elements that reach past their
  // cell, or neighbours that reach into it, then show as they do in the game.
  auto paint = [&](const std::string& node, int column, int row, CardPicture& card) {
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    std::fill(data, data + static_cast<std::size_t>(stride) * static_cast<std::size_t>(height), 0);
    cairo_surface_mark_dirty(surface.get());
    {
      std::unique_ptr<cairo_t, CairoFree> cr(cairo_create(surface.get()));
      cairo_matrix_t matrix;
      cairo_matrix_init_identity(&matrix);
      cairo_matrix_scale(&matrix, width / cellWidth, height / cellHeight);
      cairo_matrix_translate(&matrix, -column * cellWidth, -row * cellHeight);
      cairo_set_matrix(cr.get(), &matrix);
      if (!rsvg_handle_render_cairo_sub(handle_.get(), cr.get(), node.c_str())) return false;
    }
    cairo_surface_flush(surface.get());
    card.width = width;
    card.height = height;
    card.bgr.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
    card.opaque.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Premultiplied ARGB in native order: blue, green, red, alpha in
        // memory on little-endian machines.
        const unsigned char* p = data + static_cast<std::size_t>(y) * stride + 4 * x;
        const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(x);
        card.opaque[i] = p[3] == 255;
        card.bgr[3 * i] = p[0];
        card.bgr[3 * i + 1] = p[1];
        card.bgr[3 * i + 2] = p[2];
      }
    }
    return true;
  };
  static constexpr const char* kRankNames[kColumns] = {"1", "2", "3",  "4",    "5",     "6",   "7",
                                                       "8", "9", "10", "jack", "queen", "king"};
  static constexpr const char* kSuitNames[4] = {"club", "diamond", "heart", "spade"};
  std::vector<CardPicture> cards(53);
  for (int suit = 0; suit < 4; ++suit) {
    for (int rank = 0; rank < kColumns; ++rank) {
      const std::string node = std::string("#") + kSuitNames[suit] + "_" + kRankNames[rank];
      if (!paint(node, rank, suit, cards[static_cast<std::size_t>(suit * kColumns + rank)]))
        return false;
    }
  }
  if (!paint("#back", kBackColumn, kBackRow, cards[kBackIndex])) return false;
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
