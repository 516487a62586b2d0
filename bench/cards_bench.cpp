// Reading cards of a deck Tallowin has no pictures of: one card by the corner
// recognizer, one card the deck memory has learned, and a whole capture (28
// tableau cards and the waste) once the deck is learned. The cards are those
// of an installed deck at 80 pixels wide.

#include <benchmark/benchmark.h>

#include "tools/learn_decks/deck_training.h"
#include "vision/cards/deck_memory.h"

namespace tallowin {
namespace {

const std::vector<Bitmap>& Faces() {
  static const std::vector<Bitmap> faces = [] {
    DeckFolders folders;
    folders.pysol = DefaultPysolFolder(TALLOWIN_SOURCE_DIR);
    std::vector<Bitmap> out;
    for (const DeckSource& deck : InstalledDecks(folders)) {
      if (deck.name != "kde:standard" && deck.name != "gnome:tango") continue;
      DeckRenderer renderer;
      if (renderer.Open(deck) && renderer.Render({80, 0.25, 0.5, 2, Rgb(0, 110, 40)}, out)) break;
    }
    return out;
  }();
  return faces;
}

void BM_RecognizeCard(benchmark::State& state) {
  const auto& faces = Faces();
  if (faces.empty()) {
    state.SkipWithError("no deck installed");
    return;
  }
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CornerModel::Builtin().Read(faces[i]));
    i = (i + 1) % faces.size();
  }
}
BENCHMARK(BM_RecognizeCard);

void BM_LearnedCard(benchmark::State& state) {
  const auto& faces = Faces();
  if (faces.empty()) {
    state.SkipWithError("no deck installed");
    return;
  }
  DeckMemory memory;
  for (const Bitmap& face : faces) memory.Read(face);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(memory.Read(faces[i]));
    i = (i + 1) % faces.size();
  }
}
BENCHMARK(BM_LearnedCard);

void BM_LearnedCapture(benchmark::State& state) {
  const auto& faces = Faces();
  if (faces.size() < 29) {
    state.SkipWithError("no deck installed");
    return;
  }
  const std::vector<Bitmap> capture(faces.begin(), faces.begin() + 29);
  DeckMemory memory;
  memory.ReadAll(capture);
  for (auto _ : state) benchmark::DoNotOptimize(memory.ReadAll(capture));
}
BENCHMARK(BM_LearnedCapture)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallowin
