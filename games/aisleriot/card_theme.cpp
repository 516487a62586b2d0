#include "games/aisleriot/card_theme.h"

#include <cairo.h>
// The game draws its cards with librsvg's element-wise calls, deprecated
// since; the reader draws them the same way to get the same pixels.
#define RSVG_DISABLE_DEPRECATION_WARNINGS
#include <librsvg/rsvg.h>

#include <glib.h>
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

// Whether the file is one librsvg parses: what the game's load needs.
bool ParsesAsSvg(const std::string& path) {
  if (!IsRegularFile(path)) return false;
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
  if (error != nullptr) g_error_free(error);
  if (handle == nullptr) return false;
  g_object_unref(handle);
  return true;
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
  inkWidth_ = inkHeight_ = 1;
  constexpr int kProbeWidth = 200;
  CardPicture back;
  if (!RenderBack(kProbeWidth, HeightFor(kProbeWidth), back)) {
    Load("");
    return false;
  }
  int right = -1, bottom = -1;
  for (int y = 0; y < back.height; ++y)
    for (int x = 0; x < back.width; ++x)
      if (back.Opaque(x, y)) right = std::max(right, x), bottom = std::max(bottom, y);
  if (right > back.width / 2 && bottom > back.height / 2) {
    inkWidth_ = (right + 1) / static_cast<double>(back.width);
    inkHeight_ = (bottom + 1) / static_cast<double>(back.height);
  }
  return true;
}

int CardTheme::HeightFor(int width) const {
  // The game rounds the card's height up from the theme's proportions.
  return static_cast<int>(std::ceil(width * aspect_ - 0.05));
}

int CardTheme::WidthFor(int height) const {
  return aspect_ > 0 ? static_cast<int>(std::lround(height / aspect_)) : 0;
}

bool CardTheme::RenderBack(int width, int height, CardPicture& back) const {
  if (!handle_ || width <= 0 || height <= 0 || width > kMaxCardSide || height > kMaxCardSide)
    return false;
  CardTheme one;
  one.handle_ = handle_;
  one.sheetWidth_ = sheetWidth_;
  one.sheetHeight_ = sheetHeight_;
  if (!one.Paint(width, height, true)) return false;
  back = std::move(one.cards_[kBackIndex]);
  return true;
}

bool CardTheme::Render(int width, int height) {
  if (width == width_ && height == height_ && !cards_.empty()) return true;
  return Paint(width, height, false);
}

bool CardTheme::Paint(int width, int height, bool backOnly) {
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
  for (int suit = 0; suit < 4 && !backOnly; ++suit) {
    for (int rank = 0; rank < kColumns; ++rank) {
      const std::string node = std::string("#") + kSuitNames[suit] + "_" + kRankNames[rank];
      if (!paint(node, rank, suit, cards[static_cast<std::size_t>(suit * kColumns + rank)]))
        return false;
    }
  }
  if (!paint("#back", kBackColumn, kBackRow, cards[kBackIndex])) return false;
  inkRight_ = 0;
  const CardPicture& back = cards[kBackIndex];
  for (int x = width - 1; x >= 0 && inkRight_ == 0; --x)
    for (int y = 0; y < height; ++y)
      if (back.Opaque(x, y)) {
        inkRight_ = x;
        break;
      }
  cards_ = std::move(cards);
  width_ = width;
  height_ = height;
  return true;
}

std::string AisleriotThemeSetting(const std::string& configHome) {
  std::ifstream in(configHome + "/gnome-games/aisleriot");
  std::string line, value;
  bool inGroup = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') {
      inGroup = line == "[Aisleriot Config]";
      continue;
    }
    if (inGroup && line.rfind("Theme=", 0) == 0) value = line.substr(6);
  }
  return value;
}

std::string AisleriotThemeFile(const std::string& setting) {
  std::string name = setting.empty() ? std::string(kAisleriotDefaultTheme) : setting;
  const std::size_t colon = name.find(':');
  if (colon != std::string::npos) {
    // Only scalable themes are read; the game knows no kind but svg and
    // fixed, and fixed themes are pictures of another format.
    if (name.compare(0, colon, "svg") != 0) return {};
    name = name.substr(colon + 1);
  }
  // A name without a dot, or one the game would not take for a scalable
  // theme, names no file it loads; nor does one that reaches elsewhere.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0 || name.size() < 5 ||
      name.compare(name.size() - 5, 5, ".svgz") != 0 || name.find('/') != std::string::npos)
    return {};
  return name;
}

std::string AisleriotThemePath(const std::string& setting,
                               const std::vector<std::string>& folders) {
  const std::string wanted = AisleriotThemeFile(setting);
  if (!wanted.empty()) {
    // The game takes the first folder's file without looking whether it is
    // there, and falls back only when loading it fails.
    if (!folders.empty() && ParsesAsSvg(folders.front() + "/" + wanted))
      return folders.front() + "/" + wanted;
  }
  // Any theme: the first, in the order of the game's table of themes, that
  // loads. The table is GLib's hash table of file names, filled in the
  // order the folders list them, the wanted name first when it was tried.
  std::unique_ptr<GHashTable, void (*)(GHashTable*)> names(
      g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free), g_hash_table_destroy);
  auto add = [&](const std::string& folder, const std::string& file) {
    if (g_hash_table_contains(names.get(), file.c_str())) return;
    g_hash_table_insert(names.get(), g_strdup(file.c_str()),
                        g_strdup((folder + "/" + file).c_str()));
  };
  if (!wanted.empty() && !folders.empty()) add(folders.front(), wanted);
  for (const std::string& folder : folders) {
    std::unique_ptr<GDir, void (*)(GDir*)> dir(g_dir_open(folder.c_str(), 0, nullptr), g_dir_close);
    if (!dir) continue;
    while (const char* file = g_dir_read_name(dir.get())) {
      const std::string name(file);
      if (name.size() > 5 && name.compare(name.size() - 5, 5, ".svgz") == 0) add(folder, name);
    }
  }
  std::string found;
  GHashTableIter iter;
  gpointer key = nullptr, value = nullptr;
  g_hash_table_iter_init(&iter, names.get());
  while (found.empty() && g_hash_table_iter_next(&iter, &key, &value)) {
    const std::string path(static_cast<const char*>(value));
    if (ParsesAsSvg(path)) found = path;
  }
  return found;
}

std::vector<std::string> AisleriotThemeFolders() {
  std::vector<std::string> folders;
  // AR_CARD_THEME_PATH_SVG, as the game splits it, before its own folder.
  if (const char* extra = std::getenv("AR_CARD_THEME_PATH_SVG"); extra != nullptr && extra[0]) {
    std::string list(extra);
    std::size_t start = 0;
    while (start <= list.size()) {
      const std::size_t end = std::min(list.find(':', start), list.size());
      if (end > start && list[start] == '/') folders.push_back(list.substr(start, end - start));
      start = end + 1;
    }
  }
  folders.push_back(kAisleriotCardFolder);
  return folders;
}

std::string AisleriotConfigHome() {
  return EnvOr("XDG_CONFIG_HOME", EnvOr("HOME", "/nonexistent") + "/.config");
}

std::string AisleriotThemePath() {
  return AisleriotThemePath(AisleriotThemeSetting(AisleriotConfigHome()), AisleriotThemeFolders());
}

}  // namespace tallowin
