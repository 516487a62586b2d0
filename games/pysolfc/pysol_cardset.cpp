/*
 * Finds the card set and table font that PySolFC is configured with, and turns the set's picture
 * files into card images of a requested size. The options text yields a set name, the roots are
 * searched for a folder whose config.txt gives that name, and CardsetForHome joins the results.
 * PysolCardset::Load only checks the folder and records file paths; the pictures are decoded on
 * the first Scaled call for a size. Each then passes through an RGBA picture and the resize before
 * it becomes a CardImage, so Scaled returns nothing until a Load has succeeded.
 */
#include "games/pysolfc/pysol_cardset.h"

#include "games/pysolfc/lanczos_resize.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace tallowin {

namespace {

namespace fs = std::filesystem;

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

// Only a matching pair of quotes is removed, and blanks inside it stay. The length test keeps a
// lone quote character from counting as both ends.
std::string Unquote(const std::string& s) {
  const std::string t = Trim(s);
  if (t.size() >= 2 && (t.front() == '"' || t.front() == '\'') && t.back() == t.front())
    return t.substr(1, t.size() - 2);
  return t;
}

// Blank lines are kept, so that an index is still the line's place in the file. An unreadable file
// gives an empty list, which is why callers test the size before indexing.
std::vector<std::string> ConfigLines(const std::string& folder) {
  std::ifstream in(fs::path(folder) / "config.txt");
  std::vector<std::string> lines;
  std::string line;
  while (lines.size() < 6 && std::getline(in, line)) lines.push_back(Trim(line));
  return lines;
}

struct PixbufDeleter {
  void operator()(GdkPixbuf* p) const {
    if (p) g_object_unref(p);
  }
};
using PixbufPtr = std::unique_ptr<GdkPixbuf, PixbufDeleter>;

// The picture as four channels a pixel, red first, alpha last.
bool ToRgba(GdkPixbuf* pixbuf, RgbaPicture& picture) {
  // The copy below takes one byte per channel in red, green, blue order, which holds only for
  // 8-bit RGB.
  if (gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB ||
      gdk_pixbuf_get_bits_per_sample(pixbuf) != 8)
    return false;
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  // Rows may be padded at the end, so they are stepped by the stride and not by width * channels.
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
  picture.width = gdk_pixbuf_get_width(pixbuf);
  picture.height = gdk_pixbuf_get_height(pixbuf);
  picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height * 4, 0);
  for (int y = 0; y < picture.height; ++y) {
    const guchar* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < picture.width; ++x) {
      const guchar* p = row + x * channels;
      std::uint8_t* q = &picture.pixels[(static_cast<std::size_t>(y) * picture.width + x) * 4];
      q[0] = p[0];
      q[1] = p[1];
      q[2] = p[2];
      // PySolFC lifts a fully clear pixel's alpha to 1 before it scales.
      q[3] = alpha ? std::max<std::uint8_t>(p[3], 1) : 255;
    }
  }
  return true;
}

CardImage ToCardImage(const RgbaPicture& picture) {
  CardImage image;
  image.width = picture.width;
  image.height = picture.height;
  const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
  image.bgr.resize(3 * count);
  image.opaque.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* p = &picture.pixels[4 * i];
    image.bgr[3 * i] = p[2];
    image.bgr[3 * i + 1] = p[1];
    image.bgr[3 * i + 2] = p[0];
    // Partly clear pixels count as unpainted: an alpha of 249 gives 0, 250 to 255 give 1.
    image.opaque[i] = p[3] >= 250;
  }
  return image;
}

}  // namespace

bool PysolCardset::Load(const std::string& folder, const std::string& backName) {
  // The list is emptied first and filled only at the very end, so Loaded() is false after a failed
  // load even if another set was loaded before.
  faces_.clear();
  scaled_.clear();
  const std::vector<std::string> lines = ConfigLines(folder);
  if (lines.size() < 3) return false;
  // Line 1: "PySol solitaire cardset;VERSION;EXT;...", the pictures' ending.
  std::string ext = ".gif";
  {
    std::stringstream first(lines[0]);
    std::string field;
    for (int i = 0; std::getline(first, field, ';'); ++i) {
      if (i == 2 && !Trim(field).empty() && Trim(field)[0] == '.') ext = Trim(field);
    }
  }
  std::istringstream size(lines[2]);
  if (!(size >> width_ >> height_) || width_ <= 0 || height_ <= 0) return false;
  std::string back = backName;
  // The empty test is needed because joining an empty name yields the folder itself, which exists.
  if (back.empty() || !fs::exists(fs::path(folder) / back))
    back = lines.size() >= 5 ? lines[4] : std::string();
  if (back.empty() || !fs::exists(fs::path(folder) / back)) back = "back01" + ext;
  std::vector<std::string> files;
  for (char suit : kSuitOrder) {
    for (int rank = 1; rank <= 13; ++rank) {
      char name[16];
      // Rank 1 of 'C' gives "01c", rank 13 of 'S' gives "13s".
      std::snprintf(name, sizeof name, "%02d%c", rank, static_cast<char>(suit - 'A' + 'a'));
      const fs::path path = fs::path(folder) / (name + ext);
      if (!fs::exists(path)) return false;
      // The loop order makes the index: the five of hearts lands at 2 * 13 + 5 - 1 = 30.
      files.push_back(path.string());
    }
  }
  // After the 52 faces, this is index kBackIndex.
  files.push_back((fs::path(folder) / back).string());
  folder_ = folder;
  faces_ = std::move(files);
  return true;
}

// The reference is to the member itself, so a later call with another size, or a Load, replaces
// what the caller sees.
const std::vector<CardImage>& PysolCardset::Scaled(int width, int height) {
  if (!scaled_.empty() && scaled_[0].width == width && scaled_[0].height == height) return scaled_;
  scaled_.clear();
  if (width < 4 || height < 4 || faces_.empty()) return scaled_;
  std::vector<CardImage> images;
  for (const std::string& file : faces_) {
    PixbufPtr original(gdk_pixbuf_new_from_file(file.c_str(), nullptr));
    RgbaPicture picture;
    // The images gather in a local list, so one bad picture leaves the result empty, never
    // partial, and the next call tries again.
    if (!original || !ToRgba(original.get(), picture)) return scaled_;
    images.push_back(ToCardImage(LanczosResize(picture, width, height)));
  }
  scaled_ = std::move(images);
  return scaled_;
}

// Key "1" wins over key "0" wherever they stand, and a repeated key's last line counts. An entry
// with an empty name is passed over, so the returned name is never empty.
CardsetChoice ChosenCardset(const std::string& optionsText) {
  std::istringstream in(optionsText);
  std::string line, section;
  CardsetChoice french, any;
  while (std::getline(in, line)) {
    const std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    if (t[0] == '[') {
      section = t;
      continue;
    }
    if (section != "[cardsets]") continue;
    const auto eq = t.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = Trim(t.substr(0, eq));
    if (key != "0" && key != "1") continue;
    const std::string value = t.substr(eq + 1);
    const auto comma = value.find(',');
    // For "1 = Neo, back01.png" the value splits at its comma into "Neo" and "back01.png". Without
    // a comma, substr(0, npos) takes the whole value as the name.
    CardsetChoice choice{Unquote(value.substr(0, comma)), comma == std::string::npos
                                                              ? std::string()
                                                              : Unquote(value.substr(comma + 1))};
    (key == "1" ? french : any) = choice;
  }
  if (!french.name.empty()) return french;
  if (!any.name.empty()) return any;
  return {"Neo", ""};
}

TableFont ChosenTableFont(const std::string& optionsText) {
  std::istringstream in(optionsText);
  std::string line, section;
  TableFont font;
  while (std::getline(in, line)) {
    const std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    if (t[0] == '[') {
      section = t;
      continue;
    }
    const auto eq = t.find('=');
    if (section != "[fonts]" || eq == std::string::npos ||
        Trim(t.substr(0, eq)) != "canvas_default")
      continue;
    std::istringstream items(t.substr(eq + 1));
    std::string item;
    TableFont chosen;
    // Item 0 is the family, item 1 is skipped, and style words count from item 2: "helvetica, 12,
    // bold" gives helvetica in bold.
    for (int i = 0; std::getline(items, item, ','); ++i) {
      const std::string value = Unquote(item);
      if (i == 0) chosen.family = value;
      chosen.bold = chosen.bold || (i >= 2 && value == "bold");
      chosen.italic = chosen.italic || (i >= 2 && value == "italic");
    }
    // Each entry starts from a fresh TableFont, so the last one with a family replaces the earlier
    // style too.
    if (!chosen.family.empty()) font = chosen;
  }
  return font;
}

std::string CardsetName(const std::string& folder) {
  const std::vector<std::string> lines = ConfigLines(folder);
  if (lines.size() < 3) return {};
  const auto semi = lines[1].find(';');
  return semi == std::string::npos ? std::string() : Trim(lines[1].substr(semi + 1));
}

// `name` must not be empty, as CardsetName returns an empty string for folders that are not sets.
std::string FindCardset(const std::string& name, const std::vector<std::string>& roots) {
  for (const std::string& root : roots) {
    std::error_code error;
    std::vector<fs::path> folders;
    // With the error code, a root that does not exist gives an empty range instead of throwing.
    for (const auto& entry : fs::directory_iterator(root, error)) folders.push_back(entry.path());
    // Directory order is unspecified; sorting makes the pick repeatable when two folders give the
    // same name.
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) {
      if (CardsetName(folder.string()) == name) return folder.string();
    }
  }
  return {};
}

// The order is the priority in FindCardset: a set in the user's folders hides one of the same name
// installed system-wide.
std::vector<std::string> CardsetRoots(const std::string& home) {
  std::vector<std::string> roots;
  if (!home.empty()) {
    roots.push_back(home + "/.PySolFC/cardsets");
    roots.push_back(home + "/.local/share/PySolFC/cardsets");
    roots.push_back(home + "/.var/app/io.sourceforge.pysolfc.PySolFC/data/PySolFC/cardsets");
  }
  for (const char* root :
       {"/usr/share/PySolFC", "/usr/local/share/PySolFC", "/usr/share/games/pysolfc",
        "/usr/share/pysolfc",
        "/var/lib/flatpak/app/io.sourceforge.pysolfc.PySolFC/current/active/files/share/PySolFC"})
    roots.emplace_back(root);
  return roots;
}

CardsetInUse CardsetForHome(const std::string& home) {
  std::ifstream in(fs::path(home) / ".PySolFC" / "options.cfg");
  std::stringstream text;
  // A missing options file leaves the text empty, and both parsers then return their defaults.
  text << in.rdbuf();
  const CardsetChoice choice = ChosenCardset(text.str());
  return {choice.name, FindCardset(choice.name, CardsetRoots(home)), choice.back,
          ChosenTableFont(text.str())};
}

CardsetInUse CurrentCardset() {
  const char* home = std::getenv("HOME");
  // A std::string must not be built from a null pointer, so an unset HOME becomes an empty one.
  return CardsetForHome(home ? home : "");
}

}  // namespace tallowin
