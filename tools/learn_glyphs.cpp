// learn-glyphs: runs the glyph learning mode over rectangles of screenshots
// and prints every glyph it could not read as a glyph-table record.
//
//   learn-glyphs [--set ID] [--char C] [--colour R,G,B] [--tolerance N]
//                shot.png x1 y1 x2 y2 [x1 y1 x2 y2 ...] [more.png x1 y1 x2 y2 ...]
//
// Rectangles are inclusive pixel rectangles of the screenshot. Without
// --colour each rectangle is read as the board reader reads a card corner:
// card red within 35 when it holds red pixels, else the black text colour
// within 25, on white. Records go to standard output, one per line, ending in
// -1 where the character's code belongs (--char C puts C's code there);
// the text read from each rectangle goes to standard error. Glyph pictures
// are saved as the learning mode saves them, when its folder exists; a file
// already at a picture's name is left alone. Only PNG and BMP screenshots are
// read; parts of a rectangle outside the screenshot are left out.

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/command_line.h"
#include "diagnostics/debug_log.h"
#include "platform/platform.h"
#include "resources/picture_file.h"
#include "vision/glyph_table.h"
#include "vision/image.h"
#include "vision/text_recog.h"

namespace tallowin {
namespace {

constexpr Colour kCardRed = Rgb(180, 0, 0);
constexpr Colour kCardText = Rgb(51, 51, 51);
constexpr Colour kCardFace = Rgb(255, 255, 255);
constexpr WindowId kShotWindow = 2;  // any window but the desktop reads the capture

struct Job {
  std::string file;
  std::vector<Rect> rects;  // inclusive
};

struct Options {
  int set = kGlyphSetRanks;
  std::optional<char> character;
  std::optional<Colour> colour;
  std::optional<int> tolerance;
  std::vector<Job> jobs;
};

std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<Colour> ParseColour(std::string_view text) {
  int channels[3];
  for (int i = 0; i < 3; ++i) {
    const auto comma = text.find(',');
    if ((i < 2) == (comma == std::string_view::npos)) return std::nullopt;
    const auto channel = ParseInt(text.substr(0, comma));
    if (!channel || *channel < 0 || *channel > 255) return std::nullopt;
    channels[i] = *channel;
    text = i < 2 ? text.substr(comma + 1) : std::string_view();
  }
  return Rgb(channels[0], channels[1], channels[2]);
}

// Reads the arguments into `options`: nothing when they are right, else what
// is wrong with them.
std::string ParseArguments(int argc, char** argv, Options& options) {
  int i = 1;
  // The value after option `arg`, or nothing at the end.
  auto value = [&]() -> std::optional<std::string_view> {
    if (i + 1 >= argc) return std::nullopt;
    return std::string_view(argv[++i]);
  };
  auto problem = [](std::string_view arg, std::string_view what,
                    std::optional<std::string_view> text) {
    return std::string(arg) + (text ? " takes " : " needs ") + std::string(what) +
           (text ? ", not \"" + std::string(*text) + "\"" : "");
  };
  for (; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--set") {
      const auto text = value();
      const auto set = text ? ParseInt(*text) : std::nullopt;
      if (!set) return problem(arg, "a glyph set's number", text);
      options.set = *set;
    } else if (arg == "--char") {
      const auto text = value();
      if (!text || text->size() != 1) return problem(arg, "one character", text);
      options.character = text->front();
    } else if (arg == "--colour") {
      const auto text = value();
      options.colour = text ? ParseColour(*text) : std::nullopt;
      if (!options.colour) return problem(arg, "R,G,B, three numbers from 0 to 255", text);
    } else if (arg == "--tolerance") {
      const auto text = value();
      options.tolerance = text ? ParseInt(*text) : std::nullopt;
      if (!options.tolerance || *options.tolerance < 0)
        return problem(arg, "a whole number from 0", text);
    } else if (arg.starts_with("--")) {
      return UnexpectedArgument(arg);
    } else if (!ParseInt(arg)) {
      options.jobs.push_back({std::string(arg), {}});
    } else {
      if (options.jobs.empty())
        return "the rectangle at \"" + std::string(arg) + "\" comes before any screenshot";
      if (i + 3 >= argc) return "a rectangle needs four numbers x1 y1 x2 y2";
      int corner[4];
      for (int k = 0; k < 4; ++k) {
        const auto number = ParseInt(argv[i + k]);
        if (!number)
          return "a rectangle needs four numbers x1 y1 x2 y2, not \"" + std::string(argv[i + k]) +
                 "\"";
        corner[k] = *number;
      }
      options.jobs.back().rects.push_back({corner[0], corner[1], corner[2], corner[3]});
      i += 3;
    }
  }
  if (options.jobs.empty()) return "no screenshot named";
  for (const Job& job : options.jobs) {
    if (job.rects.empty()) return "no rectangle given for " + job.file;
  }
  return {};
}

constexpr std::string_view kUsage =
    "usage: learn-glyphs [--set ID] [--char C] [--colour R,G,B] [--tolerance N]\n"
    "                    shot.png x1 y1 x2 y2 [x1 y1 x2 y2 ...] [more.png ...]\n";

constexpr std::string_view kDetails =
    "\n"
    "Reads inclusive rectangles of PNG or BMP screenshots with the glyph learning mode\n"
    "and prints every glyph it cannot read as a glyph-table record; standard error\n"
    "shows the text read from each rectangle.\n"
    "\n"
    "  --set ID          the glyph set to read with (default 2005, the card ranks)\n"
    "  --char C          end each record with C's code instead of -1\n"
    "  --colour R,G,B    the text colour (default: card red, else the black text)\n"
    "  --tolerance N     how far a pixel may be from the text colour (default 35 red, 25)\n"
    "  --help            print this help and exit\n"
    "  --version         print the version and exit\n"
    "\n"
    "Exit status: 0 done, 1 a screenshot or rectangle that could not be read or output\n"
    "that cannot be written, 2 a usage error.\n";

// The code a record closes with for `c`.
int CharacterCode(char c) {
  if (c == '0') return -9999;
  if (c >= '1' && c <= '9') return -(c - '0');
  return -static_cast<int>(static_cast<unsigned char>(c));
}

// "case 0x...: return 'new lett N' ; ,<code>,-1" -> "<code>,<final>,  // new lett N"
std::string RecordLine(const std::string& logLine, std::optional<char> character) {
  const auto codeAt = logLine.find(" ; ,");
  if (codeAt == std::string::npos) return "// " + logLine;
  std::string code = logLine.substr(codeAt + 4);
  if (character && code.ends_with(",-1")) {
    code.replace(code.size() - 2, 2, std::to_string(CharacterCode(*character)));
  }
  const auto nameAt = logLine.find("'new lett ");
  const auto nameEnd = logLine.find('\'', nameAt + 1);
  const std::string name = nameAt == std::string::npos || nameEnd == std::string::npos
                               ? std::string()
                               : logLine.substr(nameAt + 1, nameEnd - nameAt - 1);
  return "    " + code + ",  // " + name + " (" + logLine.substr(5, logLine.find(':') - 5) + ")";
}

// The inclusive rectangle cut to the picture; nothing when no pixel of it is
// inside.
std::optional<Rect> ClampToPicture(const Rect& r, const Bitmap& picture) {
  const Rect clamped{std::max(r.left, 0), std::max(r.top, 0),
                     std::min(r.right, picture.Width() - 1),
                     std::min(r.bottom, picture.Height() - 1)};
  if (clamped.left > clamped.right || clamped.top > clamped.bottom) return std::nullopt;
  return clamped;
}

int Run(int argc, char** argv) {
  if (const auto status = AnswerHelpOrVersion(argc, argv, "learn-glyphs", kUsage, kDetails))
    return *status;
  Options options;
  const std::string problem = ParseArguments(argc, argv, options);
  if (!problem.empty()) return UsageError("learn-glyphs", problem, kUsage);

  // The learning mode logs its records; they are collected in memory, so a
  // killed run leaves no temporary file behind.
  std::vector<std::string> logLines;

  ImageState images;
  TextRecog recog(images);
  const std::string learnFolder = LearnFolder(RunningProgramPath());
  recog.SetLearnFolder(learnFolder);
  recog.SetLearnLog(DebugLog([&logLines](const std::string& line) { logLines.push_back(line); }));
  recog.SetContext(kShotWindow, 0, 0, options.set);
  int status = 0;
  for (const Job& job : options.jobs) {
    PictureLoad shot = ReadPictureFile(job.file);
    if (!shot.ok()) {
      std::fprintf(stderr, "learn-glyphs: %s: %s\n", job.file.c_str(), shot.error.c_str());
      status = 1;
      continue;
    }
    images.WindowCapture = std::move(shot.picture);
    for (const Rect& asked : job.rects) {
      // Only the part inside the screenshot is read, so no rectangle can ask
      // for more memory than the screenshot itself holds.
      const std::optional<Rect> r = ClampToPicture(asked, images.WindowCapture);
      if (!r) {
        std::fprintf(stderr, "learn-glyphs: %s %d %d %d %d: outside the %d x %d picture\n",
                     job.file.c_str(), asked.left, asked.top, asked.right, asked.bottom,
                     images.WindowCapture.Width(), images.WindowCapture.Height());
        status = 1;
        continue;
      }
      const bool red = CountColourInRegion(images, kShotWindow, kCardRed, r->left, r->top, r->right,
                                           r->bottom, 35) > 1;
      const Colour colour = options.colour.value_or(red ? kCardRed : kCardText);
      const int tolerance = options.tolerance.value_or(colour == kCardRed ? 35 : 25);
      const std::string text = recog.ReadText(r->left, r->top, r->right, r->bottom, colour,
                                              kCardFace, tolerance, {.learn = true});
      std::fprintf(stderr, "%s %d %d %d %d: \"%s\"\n", job.file.c_str(), r->left, r->top, r->right,
                   r->bottom, text.c_str());
    }
  }

  for (const std::string& line : logLines) {
    std::printf("%s\n", RecordLine(line, options.character).c_str());
  }
  std::fprintf(stderr,
               "glyph pictures go to %s when that folder exists (a file already there is never "
               "replaced)\n",
               learnFolder.c_str());
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fputs("learn-glyphs: cannot write the records\n", stderr);
    return 1;
  }
  return status;
}

}  // namespace
}  // namespace tallowin

int main(int argc, char** argv) {
  return tallowin::Run(argc, argv);
}
