// tallowin-cut-templates CAPTURES RESOURCES FIXTURES
//
// Cuts every template picture out of the practice table's captures (PNG files
// CAPTURES/<name>.png of the page area) into RESOURCES/<id>.png, and stores
// the captures, re-encoded, as FIXTURES/<name>.png. PNG writing is
// deterministic, so the same captures give the same files.
#include <cstdio>
#include <map>
#include <string>

#include "resources/picture_file.h"
#include "tools/cut_templates/template_places.h"
#include "vision/image.h"

namespace {

constexpr int kPageWidth = 848;
constexpr int kPageHeight = 600;

}  // namespace

int main(int argc, char** argv) {
  using namespace tallowin;
  if (argc != 4) {
    std::fprintf(stderr, "usage: tallowin-cut-templates CAPTURES RESOURCES FIXTURES\n");
    return 2;
  }
  const std::string captures = argv[1];
  const std::string resources = argv[2];
  const std::string fixtures = argv[3];

  std::map<std::string, Bitmap, std::less<>> pictures;
  for (const std::string_view name : CaptureNames()) {
    const std::string path = captures + "/" + std::string(name) + ".png";
    Bitmap picture = LoadPictureFile(path);
    if (picture.Width() != kPageWidth || picture.Height() != kPageHeight) {
      std::fprintf(stderr, "%s: missing or not %dx%d\n", path.c_str(), kPageWidth, kPageHeight);
      return 1;
    }
    pictures.emplace(std::string(name), std::move(picture));
  }

  int failures = 0;
  for (const TemplatePlace& place : TemplatePlaces()) {
    const Bitmap& source = pictures.find(place.capture)->second;
    const Bitmap cut = CropBitmap(source, place.left, place.top, place.left + place.width - 1,
                                  place.top + place.height - 1);
    const std::string path = resources + "/" + std::to_string(place.id) + ".png";
    if (!SavePngFile(cut, path)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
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
