#include "controller/statistics.h"

#include <cstdio>

#include <utility>
#include "engine/game_result.h"

#include "games/screen_state.h"

namespace tallowin {

Statistics::Statistics(ControllerHost& host, Settings& settings, Clock now)
    : host_(host), settings_(settings), now_(std::move(now)) {}

void Statistics::UpdateStatistics(const Reading& reading, bool gameInFront) {
  if (reading.button && reading.button->startsNextDeal) {
    if (!gameInProgress_) return;
    gameInProgress_ = false;
    // Only a game whose table was read since the last count is counted.
    if (std::exchange(tableRead_, false)) CountGame();
    host_.SetStatusText(StatusGames, "Games: " + std::to_string(gamesPlayed_));
  } else if (gameInFront) {
    if (gameInProgress_ && reading.newDeal && DealStarted()) {
      // A new deal before the running one showed its end (the page reloaded,
      // a new game asked for in mid-deal): the one before is abandoned. The
      // table just read is the new deal's.
      tableRead_ = true;
      AbandonGame();
      tableRead_ = true;
    }
    if (!gameInProgress_) {
      gameInProgress_ = true;
      gameStart_ = now_();
      clicks_ = 0;
      pressesElsewhere_ = 0;
      autoPlayed_ = false;
      endingClick_ = false;
      lastTablePosition_ = {};
      lastTable_.Clear();
    }
    // Only a reading of the table itself tells the cards left.
    if (reading.position.stock != StockState::kUnknown) {
      lastTable_ = reading.board;
      lastTablePosition_ = reading.position;
    }
  }
}

void Statistics::AbandonGame() {
  if (!std::exchange(gameInProgress_, false)) return;
  if (!std::exchange(tableRead_, false)) return;
  if (endingClick_) {
    CountGame();
    host_.SetStatusText(StatusGames, "Games: " + std::to_string(gamesPlayed_));
    return;
  }
  GameRecord record = RunningRecord();
  record.abandoned = true;
  record.cardsLeft = ReadCardsLeft(lastTable_, lastTablePosition_);
  host_.OnGameCounted(gamesPlayed_, record);
}

void Statistics::SetGame(std::string name, bool wrap) {
  // The deal in progress belongs to the game it was seen in.
  if (name != game_) AbandonGame();
  game_ = std::move(name);
  wrap_ = wrap;
}

void Statistics::CountGame() {
  ++gamesPlayed_;
  const GameResult result = ReadGameResult(lastTable_, lastTablePosition_, wrap_);
  GameRecord record = RunningRecord();
  record.won = result.won;
  record.cardsLeft = result.cardsLeft;
  host_.OnGameCounted(gamesPlayed_, record);
}

bool Statistics::DealStarted() const {
  if (lastTablePosition_.stock == StockState::kUnknown) return false;
  return clicks_ > 0 || ReadCardsLeft(lastTable_, lastTablePosition_) < kTableauSlots;
}

GameRecord Statistics::RunningRecord() const {
  GameRecord record;
  record.finished = now_();
  record.clicks = clicks_;
  record.pressesElsewhere = pressesElsewhere_;
  record.length =
      std::chrono::duration_cast<std::chrono::milliseconds>(record.finished - gameStart_);
  record.speed = settings_.PlaySpeed;
  record.mode = autoPlayed_ ? GameMode::kAuto : GameMode::kManual;
  record.expert = settings_.ExpertPlay;
  record.game = game_;
  return record;
}

void Statistics::CountClick(bool autoPlay, bool elsewhere, bool endsDeal) {
  if (!gameInProgress_) return;
  // After the click that ended the deal, only that click tried again is the
  // deal's: a button pressed on the page that followed is between deals.
  if (endingClick_ && !endsDeal) return;
  ++clicks_;
  endingClick_ = endsDeal && !elsewhere;
  pressesElsewhere_ += elsewhere ? 1 : 0;
  autoPlayed_ = autoPlayed_ || autoPlay;
}

void Statistics::StartPlayTimeTimer() {
  const int choice = settings_.PlayTime;
  if (choice < 0 || choice >= kPlayTimeChoices) return;
  const long long period = PlayTimeChoice[choice].milliseconds;
  if (period > 0) {
    host_.SetTimer(TimerPlayTime, static_cast<std::uint32_t>(period));
  } else {
    host_.KillTimer(TimerPlayTime);
  }
}

void Statistics::StartClock() {
  autoPlayStart_ = now_();
}

void Statistics::OnPlayTime() {
  host_.KillTimer(TimerPlayTime);
  // The game in play is finished; at "Play Again" auto-play stops.
  settings_.AlwaysPlayAgain = false;
}

void Statistics::OnElapsed() {
  if (elapsedShown_) host_.SetStatusText(StatusClock, ClockText(now_() - autoPlayStart_));
}

void Statistics::OnElapsedEnable() {
  host_.KillTimer(TimerElapsedEnable);
  elapsedShown_ = true;
}

std::string Statistics::ClockText(std::chrono::system_clock::duration elapsed) {
  long long seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
  constexpr long long kDay = 24 * 60 * 60;
  seconds = ((seconds % kDay) + kDay) % kDay;
  char text[16];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return text;
}

}  // namespace tallowin
