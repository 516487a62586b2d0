#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "games/game.h"

namespace tallowin {

// One of each game the assistant knows, in the order the chooser prefers
// them (the browser game last), on `desktop`; whether `name` is one of
// theirs.
std::vector<std::unique_ptr<Game>> AllGames(Desktop& desktop);
bool IsKnownGame(std::string_view name);
// The names of the games the assistant knows, in the same order.
std::vector<std::string_view> KnownGameNames();

// The game the window plays: the first of its games whose window shows,
// the browser game (whose window any browser's is) aside, else the browser
// game; the last when there is none. Chosen afresh at each locate pass and reading, so that
// starting another game (Rooms) or closing it switches games mid-session.
class GameChooser : public Game {
 public:
  // `games` holds at least one game, all on `desktop`.
  GameChooser(Desktop& desktop, std::vector<std::unique_ptr<Game>> games);
  // Only the game of this name; nullopt when no game has it.
  static std::optional<GameChooser> Only(Desktop& desktop, std::string_view name);

  // The game of this name among the chooser's; nullptr for none.
  Game* Find(std::string_view name);

  // Takes the game to play now; the locate pass and the reading do so
  // themselves.
  void Choose();

  std::string_view Name() const override { return current_->Name(); }
  Reading GetScreenState() override {
    Choose();
    return current_->GetScreenState();
  }
  bool Locate() override {
    Choose();
    return current_->Locate();
  }
  bool IsLocated() const override { return current_->IsLocated(); }
  bool HasWindow() const override { return current_->HasWindow(); }
  WindowId GameWindow() const override { return current_->GameWindow(); }
  bool WindowShows() override;
  void AddOwnWindow(WindowId window) override;
  WindowId PressWindow() override { return current_->PressWindow(); }
  std::string SetUpWindow(bool autoPlay) override { return current_->SetUpWindow(autoPlay); }
  bool SettingUpWindow() const override { return current_->SettingUpWindow(); }
  std::string Describe() const override { return current_->Describe(); }
  void KeepPictures(const Reading& reading) override { current_->KeepPictures(reading); }
  const ScreenPictures& Pictures() const override { return current_->Pictures(); }
  ScreenPictures& Pictures() override { return current_->Pictures(); }
  bool IsGameForeground() const override { return current_->IsGameForeground(); }
  bool Wraps() const override { return current_->Wraps(); }
  Point MovePoint(const Move& move, const Reading& reading) const override {
    return current_->MovePoint(move, reading);
  }

 private:
  std::vector<std::unique_ptr<Game>> games_;
  Game* fallback_;
  Game* current_;
};

}  // namespace tallowin
