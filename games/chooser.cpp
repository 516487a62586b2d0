#include "games/chooser.h"

#include <utility>

#include "games/aisleriot/aisleriot_game.h"
#include "games/pysolfc/pysol_game.h"
#include "games/table/game_screen.h"
#include "games/unknown/unknown_game.h"

namespace tallowin {

namespace {

// A game the assistant knows: its name (as Game::Name gives it) and how to
// make one.
struct GameEntry {
  std::string_view name;
  std::unique_ptr<Game> (*make)(Desktop& desktop);
};

template <typename G>
std::unique_ptr<Game> Make(Desktop& desktop) {
  return std::make_unique<G>(desktop);
}

// Every game the assistant knows, in the order the chooser prefers them: a
// game with a window of its own that is known at once comes before the
// browser game, the one played when no window shows; a game it has no
// pictures of comes last, so that it never takes a known game's window from
// that game's own reader.
const GameEntry kGames[] = {
    {"aisleriot", Make<AisleriotGame>},
    {"pysolfc", Make<PysolGame>},
    {"table", Make<GameScreen>},
    {"unknown", Make<UnknownGame>},
};
// The browser game: its window is any browser's, so it shows whenever a
// browser does and is taken only when no other game's window shows.
constexpr std::string_view kFallbackGame = "table";

const GameEntry* FindGame(std::string_view name) {
  for (const GameEntry& entry : kGames) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

}  // namespace

bool IsKnownGame(std::string_view name) {
  return FindGame(name) != nullptr;
}

std::vector<std::string_view> KnownGameNames() {
  std::vector<std::string_view> names;
  for (const GameEntry& entry : kGames) names.push_back(entry.name);
  return names;
}

std::vector<std::unique_ptr<Game>> AllGames(Desktop& desktop) {
  std::vector<std::unique_ptr<Game>> games;
  for (const GameEntry& entry : kGames) games.push_back(entry.make(desktop));
  return games;
}

GameChooser::GameChooser(Desktop& desktop, std::vector<std::unique_ptr<Game>> games)
    : Game(desktop), games_(std::move(games)), fallback_(games_.back().get()) {
  for (const auto& game : games_) {
    if (game->Name() == kFallbackGame) fallback_ = game.get();
  }
  current_ = fallback_;
}

std::optional<GameChooser> GameChooser::Only(Desktop& desktop, std::string_view name) {
  const GameEntry* entry = FindGame(name);
  if (!entry) return std::nullopt;
  std::vector<std::unique_ptr<Game>> one;
  one.push_back(entry->make(desktop));
  return GameChooser(desktop, std::move(one));
}

bool GameChooser::WindowShows() {
  for (const auto& game : games_) {
    if (game->WindowShows()) return true;
  }
  return false;
}

Game* GameChooser::Find(std::string_view name) {
  for (const auto& game : games_) {
    if (game->Name() == name) return game.get();
  }
  return nullptr;
}

void GameChooser::AddOwnWindow(WindowId window) {
  for (const auto& game : games_) game->AddOwnWindow(window);
}

void GameChooser::Choose() {
  current_ = fallback_;
  for (const auto& game : games_) {
    if (game.get() != fallback_ && game->WindowShows()) {
      current_ = game.get();
      return;
    }
  }
}

}  // namespace tallowin
