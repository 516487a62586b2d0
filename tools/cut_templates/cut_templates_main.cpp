// tallowin-cut-templates CAPTURES RESOURCES FIXTURES
//
// Cuts every template picture out of the practice table's captures (PNG files
// CAPTURES/<name>.png of the page area) into RESOURCES/<id>.png, and stores
// the captures, re-encoded, as FIXTURES/<name>.png. PNG writing is
// deterministic, so the same captures give the same files.
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "base/command_line.h"
#include "resources/picture_file.h"
#include "tools/cut_templates/template_places.h"
#include "vision/image.h"

namespace {

// The size each capture must have. Template places are counted in pixels of this page, so a
// capture of another size would be cut at the wrong spots.
constexpr int kPageWidth = 848;
constexpr int kPageHeight = 600;

constexpr std::string_view kUsage = "usage: tallowin-cut-templates CAPTURES RESOURCES FIXTURES\n";

constexpr std::string_view kDetails =
    "\n"
    "Cuts the template pictures out of the practice table's captures CAPTURES/<name>.png\n"
    "into RESOURCES/<id>.png and stores the captures, re-encoded, as FIXTURES/<name>.png.\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "Exit status: 0 done, 1 a capture missing or a file that cannot be written, 2 a\n"
    "usage error.\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace tallowin;
  if (const auto status =
          AnswerHelpOrVersion(argc, argv, "tallowin-cut-templates", kUsage, kDetails))
    return *status;
  // Runs before the count is checked, so a mistyped option is named as such. A folder whose name
  // begins with a dash has to be given as ./-name.
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]).starts_with("-"))
      return UsageError("tallowin-cut-templates", UnexpectedArgument(argv[i]), kUsage);
  }
  if (argc != 4) {
    return UsageError(
        "tallowin-cut-templates",
        "takes three folders, CAPTURES RESOURCES FIXTURES; " + std::to_string(argc - 1) + " given",
        kUsage);
  }
  const std::string captures = argv[1];
  const std::string resources = argv[2];
  const std::string fixtures = argv[3];

  // std::less<> lets find() below take the string_view of a place without building a string.
  std::map<std::string, Bitmap, std::less<>> pictures;
  for (const std::string_view name : CaptureNames()) {
    const std::string path = captures + "/" + std::string(name) + ".png";
    Bitmap picture = LoadPictureFile(path);
    // Every capture is checked before the first file is written, so a bad one leaves both output
    // folders as they were.
    if (picture.Width() != kPageWidth || picture.Height() != kPageHeight) {
      std::fprintf(stderr, "%s: missing or not %dx%d\n", path.c_str(), kPageWidth, kPageHeight);
      return 1;
    }
    pictures.emplace(std::string(name), std::move(picture));
  }

  int failures = 0;
  for (const TemplatePlace& place : TemplatePlaces()) {
    // The result of find() is used unchecked: each capture named in TemplatePlaces() must also be
    // in CaptureNames().
    const Bitmap& source = pictures.find(place.capture)->second;
    // The crop takes its last column and row, not the ones after them: left 814 and width 23 end
    // at 836.
    const Bitmap cut = CropBitmap(source, place.left, place.top, place.left + place.width - 1,
                                  place.top + place.height - 1);
    const std::string path = resources + "/" + std::to_string(place.id) + ".png";
    if (!SavePngFile(cut, path)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      // A failed write is counted and the loop goes on, so one run reports every file that could
      // not be written.
      ++failures;
    }
  }
  for (const auto& [name, picture] : pictures) {
    const std::string path = fixtures + "/" + name + ".png";
    if (!SavePngFile(picture, path)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      ++failures;
    }
  }
  std::printf("cut %zu templates from %zu captures\n", TemplatePlaces().size(), pictures.size());
  return failures == 0 ? 0 : 1;
}
