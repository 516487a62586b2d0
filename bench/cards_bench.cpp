// Reading cards of a deck Tallowin has no pictures of: one card by the corner
// recognizer, one card the deck memory has learned, and a whole capture (28
// tableau cards and the waste) once the deck is learned, and a first capture.
// The cards are those of an installed deck at 80 pixels wide, or at 40 of one
// whose small cards are mostly doubtful.

#include <benchmark/benchmark.h>

#include "tools/learn_decks/deck_training.h"
#include "vision/cards/deck_memory.h"

namespace tallowin {
namespace {

std::vector<Bitmap> Render(const char* first, const char* second, int width) {
  DeckFolders folders;
  folders.pysol = DefaultPysolFolder(TALLOWIN_SOURCE_DIR);
  std::vector<Bitmap> out;
  for (const DeckSource& deck : InstalledDecks(folders)) {
    if (deck.name != first && deck.name != second) continue;
    DeckRenderer renderer;
    if (renderer.Open(deck) && renderer.Render({width, 0.25, 0.5, 2, Rgb(0, 110, 40)}, out)) break;
  }
  return out;
}

const std::vector<Bitmap>& Faces() {
  static const std::vector<Bitmap> faces = Render("kde:standard", "gnome:tango", 80);
  return faces;
}

// Small cards of a deck the recognizer doubts most of: many pictures of a
// capture stay doubtful in the memory.
const std::vector<Bitmap>& SmallFaces() {
  static const std::vector<Bitmap> faces = Render("gnome:bellot", "pysol:gpl", 40);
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

// A capture of 29 cards 40 pixels wide once the memory has seen them, with
// the doubtful ones among them (counted) kept for the deck's glyphs to read.
void BM_LearnedCaptureWithDoubtfulCards(benchmark::State& state) {
  const auto& faces = SmallFaces();
  if (faces.size() < 29) {
    state.SkipWithError("no deck installed");
    return;
  }
  const std::vector<Bitmap> capture(faces.begin(), faces.begin() + 29);
  DeckMemory memory;
  memory.ReadAll(capture);
  for (auto _ : state) benchmark::DoNotOptimize(memory.ReadAll(capture));
  state.counters["doubtful"] = static_cast<double>(memory.Doubtful());
}
BENCHMARK(BM_LearnedCaptureWithDoubtfulCards)->Unit(benchmark::kMillisecond);

// The first capture of a new game: every card read by the recognizer, the
// doubtful ones by the deck's glyphs and their body's pips as well.
void BM_FirstCapture(benchmark::State& state) {
  const auto& faces = SmallFaces();
  if (faces.size() < 29) {
    state.SkipWithError("no deck installed");
    return;
  }
  const std::vector<Bitmap> capture(faces.begin(), faces.begin() + 29);
  for (auto _ : state) {
    DeckMemory memory;
    benchmark::DoNotOptimize(memory.ReadAll(capture));
  }
}
BENCHMARK(BM_FirstCapture)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallowin
