#pragma once

#include "screen/aisleriot/aisleriot_game.h"
#include "screen/game.h"

namespace tallowin {

// The game the window plays: Aisleriot's Triple Peaks while its window
// shows, else the table (the browser game). Chosen afresh at each locate
// pass, so that starting Aisleriot (Rooms) or closing it switches games.
class EitherGame : public Game {
 public:
  EitherGame(Game& table, Game& aisleriot) : table_(table), aisleriot_(aisleriot) {}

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
  bool HouseSeen() const override { return current_->HouseSeen(); }
  Point MovePoint(const Move& move, const Reading& reading) const override {
    return current_->MovePoint(move, reading);
  }
  void KeepPictures(const Reading& reading) override { current_->KeepPictures(reading); }
  const ScreenPictures& Pictures() const override { return current_->Pictures(); }
  ScreenPictures& Pictures() override { return current_->Pictures(); }

 private:
  void Choose() { current_ = FindAisleriotWindows().main != kNoWindow ? &aisleriot_ : &table_; }

  Game& table_;
  Game& aisleriot_;
  Game* current_ = &table_;
};

}  // namespace tallowin
