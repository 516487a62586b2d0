/*
 * Reads text from a window by capturing a rectangle, reducing it to two colours and scanning its
 * columns from left to right. Each glyph is cut out between two blank columns and matched against
 * the current glyph set, giving one character. In learning mode a glyph that comes back as '.' is
 * also hashed, saved as a picture and logged as a run-length code. SetContext names the window and
 * glyph set for later reads, and the record of learned glyphs lasts as long as the recogniser.
 */
#include "vision/text_recog.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "diagnostics/debug_log.h"
#include "vision/glyph_match.h"
#include "vision/glyph_table.h"
#include "vision/image.h"

namespace tallowin {

namespace {

// Ink must equal all three bytes exactly. Neither column nor height is checked here, so callers
// clamp both to the bitmap first.
bool ColumnHasInk(const Bitmap& bitmap, int column, int height, Colour ink) {
  const auto blue = static_cast<std::uint8_t>(BlueOf(ink));
  const auto green = static_cast<std::uint8_t>(GreenOf(ink));
  const auto red = static_cast<std::uint8_t>(RedOf(ink));
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* pixel = bitmap.Row(y) + 3 * column;
    if (pixel[0] == blue && pixel[1] == green && pixel[2] == red) return true;
  }
  return false;
}

}  // namespace

TextRecog::TextRecog(ImageState& images) : images_(images), library_(GlyphLibrary::Standard()) {}

TextRecog::TextRecog(ImageState& images, std::span<const int> glyphTable)
    : images_(images), library_(std::make_shared<const GlyphLibrary>(glyphTable)) {}

TextRecog::~TextRecog() = default;

void TextRecog::SetContext(WindowId window, int originX, int originY, int glyphSetId) {
  window_ = window;
  originX_ = originX;
  originY_ = originY;
  glyphSetId_ = glyphSetId;
}

std::string TextRecog::ReadText(int x1, int y1, int x2, int y2, Colour textColour,
                                Colour backgroundColour, int tolerance,
                                const ReadTextOptions& options) {
  const bool learn = options.learn;
  const int step = options.step;
  const bool trim = options.trim;
  const std::string prefix = learn ? learnFolder_ + "new_lett_" : std::string();

  Bitmap twoColour;
  {
    Bitmap capture;
    CaptureRegion(images_, window_, x1, y1, x2, y2, capture);
    MakeTwoColour(capture, textColour, backgroundColour, twoColour, tolerance);
  }
  Colour ink = textColour;
  Colour background = backgroundColour;
  if (options.swap) std::swap(ink, background);
  const int width = twoColour.Width();
  const int height = twoColour.Height();

  std::string text;
  int scan = 0;
  for (;;) {
    const int start = FindGlyphStart(twoColour, width, height, scan, ink);
    // start + 1 is the glyph's first ink column, so the search begins past the opening blank. For
    // columns blank, ink, ink, blank, start is 0 and end is 3. A glyph that touches the right edge
    // has no end and is left out.
    const int end = FindGlyphEnd(twoColour, width, height, start + 1, ink);
    if (start < 0 || end < 0) break;

    // The glyph spans its blank column on each side. Trimming looks at the
    // columns start..end-1 and the rows above the last one; a glyph whose
    // ink is all in the last row keeps every row.
    int top = 0;
    int bottom = height - 1;
    Point found;
    if (trim && FindColour(twoColour, ink, found, start, 0, end, height - 1, 1, 0, false, 0)) {
      top = found.y;
      FindColour(twoColour, ink, found, start, 0, end, height - 1, 1, 1, false, 0);
      bottom = found.y;
    }
    const Bitmap glyph = CropBitmap(twoColour, start, top, end, bottom);
    const char character = MatchGlyph(glyph, background, learn);
    if (character == '.' && learn) LearnGlyph(glyph, background, prefix);
    text += character;

    // A step that would not move the scan forward would read the same glyph
    // for ever.
    const int next = end + step - 1;
    // With step 1, next equals end, so the blank column that closed this glyph can open the
    // following one. With end 3 and step -2, next is 0, and a scan that began at 0 stops with the
    // text read so far.
    if (next <= scan) break;
    scan = next;
  }
  return text;
}

// A set id the library lacks gives '.', so in learning mode every glyph read under it goes to
// LearnGlyph.
char TextRecog::MatchGlyph(const Bitmap& glyph, Colour background, bool strict) const {
  const GlyphLibrary::Set* set = library_->Find(glyphSetId_);
  if (set == nullptr) return '.';
  return GlyphLibrary::BestMatch(*set, PictureOfGlyph(glyph, background),
                                 strict ? 100 : set->threshold);
}

int TextRecog::FindGlyphStart(const Bitmap& bitmap, int width, int height, int start, Colour ink) {
  width = std::min(width, bitmap.Width());
  height = std::min(height, bitmap.Height());
  bool blankSeen = false;
  for (int column = std::max(start, 0); column < width; ++column) {
    const bool hasInk = ColumnHasInk(bitmap, column, height, ink);
    if (!blankSeen) {
      blankSeen = !hasInk;
    } else if (hasInk) {
      return column - 1;
    }
  }
  return -1;
}

int TextRecog::FindGlyphEnd(const Bitmap& bitmap, int width, int height, int start, Colour ink) {
  width = std::min(width, bitmap.Width());
  height = std::min(height, bitmap.Height());
  for (int column = std::max(start, 0); column < width; ++column) {
    if (!ColumnHasInk(bitmap, column, height, ink)) return column;
  }
  return -1;
}

void TextRecog::LearnGlyph(const Bitmap& glyph, Colour background, const std::string& prefix) {
  LearningState& learning = learning_;
  const int number = learning.saved + 1;
  std::uint32_t fingerprint = 0;
  HashBitmap(glyph, fingerprint);
  if (std::find(learning.fingerprints.begin(), learning.fingerprints.end(), fingerprint) !=
      learning.fingerprints.end()) {
    return;
  }
  // Both are recorded before the save, so a failed save still uses up its number and the same
  // glyph is not tried again.
  learning.saved = number;
  learning.fingerprints.push_back(fingerprint);
  // A missing folder, or a file or link already at that name, only loses the
  // picture; the code is still logged.
  SaveBitmapFile(glyph, prefix + std::to_string(number) + ".bmp");

  std::string code;
  // A comma precedes every value: a single row of one background and two ink pixels is logged as
  // ,1,2,0,-1.
  for (int value : GlyphCode(glyph, background)) code += "," + std::to_string(value);
  learnLog_.Write("case 0x%x: return 'new lett %d' ; %s", fingerprint, number, code.c_str());
}

int TextRecog::ParseNumber(std::string_view text) {
  long long value = 0;
  for (char c : text) {
    // Clamping after each digit keeps value at INT_MAX or less, so the next multiplication by ten
    // fits in long long. "-1,250" gives -1250, and text without digits gives 0.
    if (c >= '0' && c <= '9') value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
  }
  const int number = static_cast<int>(value);
  return !text.empty() && text.front() == '-' ? -number : number;
}

std::vector<int> GlyphCode(const Bitmap& glyph, Colour background) {
  const auto blue = static_cast<std::uint8_t>(BlueOf(background));
  const auto green = static_cast<std::uint8_t>(GreenOf(background));
  const auto red = static_cast<std::uint8_t>(RedOf(background));
  std::vector<int> code;
  for (int y = 0; y < glyph.Height(); ++y) {
    const std::uint8_t* pixel = glyph.Row(y);
    int run = 0;
    bool runIsBackground = false;
    for (int x = 0; x < glyph.Width(); ++x, pixel += 3) {
      const bool isBackground = pixel[0] == blue && pixel[1] == green && pixel[2] == red;
      // Testing run keeps a row's first pixel from pushing a length of 0, which would read as the
      // end of the row. Two background pixels and then one ink pixel give 2, 1, 0.
      if (run > 0 && isBackground != runIsBackground) {
        code.push_back(run);
        run = 0;
      }
      runIsBackground = isBackground;
      ++run;
    }
    if (run > 0) code.push_back(run);
    code.push_back(0);
  }
  code.push_back(-1);
  return code;
}

// For "C:/Games/Reader.exe" the last capital R starts the file name, so the result is
// "C:/Games/unknown/".
std::string LearnFolder(const std::string& programPath) {
  const auto lastR = programPath.rfind('R');
  return (lastR == std::string::npos ? std::string() : programPath.substr(0, lastR)) + "unknown/";
}

}  // namespace tallowin
