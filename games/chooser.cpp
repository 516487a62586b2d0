#include "games/chooser.h"

#include <utility>

#include "games/aisleriot/aisleriot_game.h"
#include "games/table/game_screen.h"

namespace tallowin {

namespace {

template <typename G>
std::unique_ptr<Game> Make() {
  return std::make_unique<G>();
}

const GameEntry kGames[] = {
    {"aisleriot", Make<AisleriotGame>},
    {"table", Make<GameScreen>},
};

}  // namespace

std::span<const GameEntry> KnownGames() {
  return kGames;
}

bool IsKnownGame(std::string_view name) {
  for (const GameEntry& entry : kGames) {
    if (entry.name == name) return true;
  }
  return false;
}

std::vector<std::unique_ptr<Game>> AllGames() {
  std::vector<std::unique_ptr<Game>> games;
  for (const GameEntry& entry : kGames) games.push_back(entry.make());
  return games;
}

GameChooser::GameChooser(std::vector<std::unique_ptr<Game>> games)
    : games_(std::move(games)), current_(games_.back().get()) {}

std::optional<GameChooser> GameChooser::Only(std::string_view name) {
  for (const GameEntry& entry : kGames) {
    if (entry.name != name) continue;
    std::vector<std::unique_ptr<Game>> one;
    one.push_back(entry.make());
    return GameChooser(std::move(one));
  }
  return std::nullopt;
}

bool GameChooser::WindowShows() {
  for (const auto& game : games_) {
    if (game->WindowShows()) return true;
  }
  return false;
}

void GameChooser::AddOwnWindow(WindowId window) {
  for (const auto& game : games_) game->AddOwnWindow(window);
}

void GameChooser::Choose() {
  current_ = games_.back().get();
  for (std::size_t i = 0; i + 1 < games_.size(); ++i) {
    if (games_[i]->WindowShows()) {
      current_ = games_[i].get();
      return;
    }
  }
}

}  // namespace tallowin
