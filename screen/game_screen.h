#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "base/bitmap.h"
#include "base/geometry.h"
#include "engine/board_recording.h"
#include "engine/screen_state.h"
#include "engine/search.h"
#include "platform/platform.h"
#include "screen/image.h"
#include "screen/text_recog.h"
#include "screen/window_finder.h"

namespace tallowin {

// The kinds of screen the locate pass tells apart.
inline constexpr int kScreenBetweenGames = 1;
inline constexpr int kScreenGameTable = 3;
inline constexpr int kScreenPageWithHouse = 7;
inline constexpr int kScreenPageWithoutHouse = 8;

// The game's page as the fixed offsets assume it.
inline constexpr int kPageWidth = 848;
inline constexpr int kPageHeight = 600;

// Where the game window, its game area and its elements are, in game-window
// coordinates (offsets from the top-left corner of the window's outer
// rectangle), and what the last capture shows. One per program; the
// user-interface thread only.
class GameScreen {
 public:
  // `streakCount` is the move search's streak counter, which a new deal
  // restarts. `autoPlayOn` tells whether auto-play runs: the browser is set
  // up (zoom reset, page size) only while it does not.
  explicit GameScreen(
      std::atomic<int>& streakCount, std::function<bool()> autoPlayOn = [] { return false; });
  virtual ~GameScreen();
  GameScreen(const GameScreen&) = delete;
  GameScreen& operator=(const GameScreen&) = delete;

  // Finds the game window, captures it, and fixes the game origin, the kind
  // of screen and the element rectangles from the marker pictures.
  bool Locate();
  // The element rectangles and fallback points from the current origin.
  void SetElementRects();
  bool IsLocated() const { return window_ != kNoWindow && origin_.x != 0 && origin_.y != 0; }
  bool HasWindow() const { return window_ != kNoWindow; }
  bool IsGameForeground() const;
  void BringToFront();
  Point GetOrigin() const { return origin_; }

  int ScreenId() const { return locate_.screenId; }
  // The part of the window the last marker search covered: 1..6 a step of
  // the full scan, 7 the tracking search around the last marker.
  int ScanStep() const { return locate_.scanStep; }
  WindowId GameWindow() const { return window_; }
  WindowFinder& Finder() { return finder_; }
  const std::array<Rect, kScreenElementCount>& ElementRects() const { return rects_; }
  // Whether a zoom reset is owed to the game window.
  bool ZoomResetPending() const { return locate_.zoomResetPending; }

  // Fallback click points of the move search: the draw button, the eye
  // marker, the wild card.
  const FallbackPoints& Fallbacks() const { return fallbacks_; }

  // The capture of the game window and the search tolerance.
  ImageState& Images() { return images_; }

  // The screen state: locates, checks the elements of the screen shown, and
  // on the game table reads every face-up card into LiveBoard.
  std::string GetScreenState();
  void ReadCards();
  // The rank in the inclusive area: 1..13, 0 when nothing is readable.
  int ReadRank(const Rect& area);
  // The suit letter S, C, H or D; '.' when unreadable.
  char ReadSuit(const Rect& suitArea, const Rect& rankArea, int rank);

  // Whether the game table was read since the last call (the statistics
  // consume it).
  bool TakeGameSeen();

  // Pictures for the board display: each element as first seen, and the
  // game table at its last reading with the area it was cut from.
  const std::array<Bitmap, kScreenElementCount>& ElementPictures() const {
    return elementPictures_;
  }
  std::array<Bitmap, kScreenElementCount>& ElementPictures() { return elementPictures_; }
  const Bitmap& TablePicture() const { return tablePicture_; }
  const Rect& TableArea() const { return tableArea_; }

 private:
  struct LocateState {
    int screenId = 0;
    bool located = false;
    WindowId lastWindow = kNoWindow;
    Rect lastWindowRect;
    std::uint32_t newWindowTime = 0;
    bool zoomResetPending = false;
    WindowId pageWindow = kNoWindow;
    WindowId pageArea = kNoWindow;  // the page area found in the current window
    bool houseSeen = false;
    Point housePoint;
    Point markerPoint;
    int scanStep = 0;
  };

  void SetUpBrowser();
  void SizePage();
  Rect MarkerSearchArea(int width, int height);
  bool FoundMarker(Point found, Point origin, int screenId);

  // Board reader steps.
  struct TemplateCheck;
  char CheckElement(ScreenElement element);
  bool FindAny(const TemplateCheck& check, const Rect& area, Point& found);
  bool IsRed(const Rect& area, int tolerance);
  void ReadWaste();
  bool ReadSlot(Point centre, int& rank, char& suit);

  std::atomic<int>& streakCount_;
  std::function<bool()> autoPlayOn_;
  WindowFinder finder_;
  WindowId window_ = kNoWindow;
  Point origin_;
  std::array<Rect, kScreenElementCount> rects_{};
  FallbackPoints fallbacks_;
  LocateState locate_;
  ImageState images_;
  TextRecog recog_{images_};

  std::string state_;
  DealLatch dealLatch_;
  bool gameSeen_ = false;
  std::array<Bitmap, kScreenElementCount> elementPictures_;
  Bitmap tablePicture_;
  Rect tableArea_;
};

}  // namespace tallowin
