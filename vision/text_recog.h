#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/bitmap.h"
#include "base/geometry.h"
#include "diagnostics/debug_log.h"
#include "platform/platform.h"

namespace tallowin {

class GlyphLibrary;
struct ImageState;

// How ReadText reads; the defaults are the board reader's.
struct ReadTextOptions {
  bool learn = false;  // accept only exact copies of stored glyphs, learn the rest
  int step = 1;        // columns from a glyph's closing blank column to the next scan
  bool trim = true;    // cut the blank rows above and below each glyph
  bool swap = false;   // exchange the roles of ink and background
};

// Reads short texts drawn by the game (card ranks, suit symbols, numbers):
// a rectangle of the window capture is reduced to two colours, cut into
// glyphs at blank columns, and each glyph is compared with the stored glyphs
// of the chosen set by counting overlapping ink. A learning mode saves every
// glyph it cannot read and logs its code as a record for the glyph table.
class TextRecog {
 public:
  // Reads from the capture of `images`, with the stored GlyphTable. The
  // image state must outlive the recogniser.
  explicit TextRecog(ImageState& images);
  // Reads with another table in the same layout (tools and tests).
  TextRecog(ImageState& images, std::span<const int> glyphTable);
  virtual ~TextRecog();

  void SetContext(WindowId window, int originX, int originY, int glyphSetId);
  WindowId Window() const { return window_; }
  int OriginX() const { return originX_; }
  int OriginY() const { return originY_; }
  int GlyphSetId() const { return glyphSetId_; }

  // The text in the inclusive window rectangle: one character per glyph, '.'
  // for a glyph that matches nothing well enough, empty when no glyph was
  // found. Pixels within `tolerance` of `textColour` are ink, the rest
  // background (options.swap exchanges the two roles). A glyph needs a blank
  // column on each side. options.trim cuts the blank rows above and below
  // each glyph. options.step moves the scan on from a glyph's closing blank
  // column (1 continues right there). With options.learn set only exact
  // copies of stored glyphs are accepted and every other glyph is learned.
  std::string ReadText(int x1, int y1, int x2, int y2, Colour textColour, Colour backgroundColour,
                       int tolerance, const ReadTextOptions& options = {});

  // The character of the stored glyph of the current set that best matches
  // `glyph`; '.' when no score reaches the set's threshold (100 when strict).
  char MatchGlyph(const Bitmap& glyph, Colour background, bool strict) const;

  // The blank column just before the first glyph that starts after a blank
  // column at or after `start`; -1 when there is none. Width and height are
  // those of the bitmap, at most.
  static int FindGlyphStart(const Bitmap& bitmap, int width, int height, int start, Colour ink);
  // The first blank column at or after `start`; -1 when there is none.
  static int FindGlyphEnd(const Bitmap& bitmap, int width, int height, int start, Colour ink);

  // The folder the learning mode saves glyphs in ("unknown/" until set), and
  // the log it writes their codes to (the debug log until set).
  void SetLearnFolder(std::string folder) { learnFolder_ = std::move(folder); }
  void SetLearnLog(DebugLog log) { learnLog_ = std::move(log); }

  // Saves the glyph as <prefix><n>.bmp and logs its code, once per distinct
  // picture this recogniser has learned.
  void LearnGlyph(const Bitmap& glyph, Colour background, const std::string& prefix);

  // The digits of `text` as a number, negative when the text begins with '-';
  // every other character is skipped. Saturates instead of overflowing.
  static int ParseNumber(std::string_view text);

 private:
  // Glyphs saved by the learning mode: a counter for the file names and the
  // fingerprints of the pictures saved, so that each is saved once.
  struct LearningState {
    int saved = 0;
    std::vector<std::uint32_t> fingerprints;
  };

  ImageState& images_;
  std::shared_ptr<const GlyphLibrary> library_;
  std::string learnFolder_ = "unknown/";
  DebugLog learnLog_;
  LearningState learning_;
  WindowId window_ = kNoWindow;
  int originX_ = 0;
  int originY_ = 0;
  int glyphSetId_ = 0;
};

// The run-length code of a glyph: for each row from the top, the lengths of
// its runs of background and ink pixels (the first run is whatever the row
// starts with), then 0; -1 after the last row. A pixel is background when its
// blue, green and red bytes are exactly those of `background`.
std::vector<int> GlyphCode(const Bitmap& glyph, Colour background);

// Where learned glyphs go: the program's path up to its last capital R,
// followed by "unknown/"; just "unknown/" when the path has no capital R.
std::string LearnFolder(const std::string& programPath);

}  // namespace tallowin
