/*
 * Plays a whole desktop in memory: a tree of windows, a screen bitmap, a cursor, button states and
 * a log of the input sent. Window lists run front to back, and stacking, hit tests and clicks all
 * rely on that order. A click goes through checks like those of a real backend, with hooks at the
 * points where a test can change the desktop, and its moves, presses and releases land in the log
 * with the cursor position of the time. The hint overlay keeps its own list of the times it was
 * shown and hidden.
 */
#include "platform/fake/fake_platform.h"

#include <algorithm>
#include <cstring>

#include "platform/capture_limits.h"
#include "platform/chromium_app.h"

namespace tallowin {

namespace {

// Window rectangles leave out their right and bottom edges: one from 0 to 10 holds 9 but not 10.
// Capture rectangles, by contrast, include them.
bool Contains(const Rect& rect, Point p) {
  return p.x >= rect.left && p.x < rect.right && p.y >= rect.top && p.y < rect.bottom;
}

int ButtonIndex(MouseButton button) {
  return static_cast<int>(button);
}

}  // namespace

FakePlatform::FakePlatform(int screenWidth, int screenHeight)
    : screen_(screenWidth, screenHeight) {}

// A new window goes in front of its siblings, so the one added last is on top. An unknown parent
// adds nothing and gives kNoWindow.
WindowId FakePlatform::AddWindow(const FakeWindow& window, WindowId parent) {
  if (parent != kNoWindow && !windows_.contains(parent)) return kNoWindow;
  const WindowId id = nextId_++;
  windows_[id] = Node{window, parent, {}};
  std::vector<WindowId>& siblings = parent == kNoWindow ? topLevel_ : windows_[parent].children;
  siblings.insert(siblings.begin(), id);
  return id;
}

void FakePlatform::DestroyWindow(WindowId window) {
  auto it = windows_.find(window);
  if (it == windows_.end()) return;
  // Each child removes itself from this node's list as it goes, so the loop runs over a copy.
  for (WindowId child : std::vector<WindowId>(it->second.children)) DestroyWindow(child);
  // Must come before the erase at the end, because Siblings finds the list through the window's
  // own node.
  if (std::vector<WindowId>* siblings = Siblings(window)) std::erase(*siblings, window);
  if (foreground_ == window) foreground_ = kNoWindow;
  windows_.erase(window);
}

FakeWindow* FakePlatform::Window(WindowId window) {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : &it->second.window;
}

// The list that holds the window itself: its parent's children, or the top-level list. Null for an
// unknown window. Changing the list changes the stacking order.
std::vector<WindowId>* FakePlatform::Siblings(WindowId window) {
  auto it = windows_.find(window);
  if (it == windows_.end()) return nullptr;
  if (it->second.parent == kNoWindow) return &topLevel_;
  return &windows_[it->second.parent].children;
}

void FakePlatform::BringToFront(WindowId window) {
  if (std::vector<WindowId>* siblings = Siblings(window)) {
    std::erase(*siblings, window);
    siblings->insert(siblings->begin(), window);
  }
}

void FakePlatform::SendToBack(WindowId window) {
  if (std::vector<WindowId>* siblings = Siblings(window)) {
    std::erase(*siblings, window);
    siblings->push_back(window);
  }
}

std::vector<WindowId> FakePlatform::Children(WindowId window) const {
  auto it = windows_.find(window);
  return it == windows_.end() ? std::vector<WindowId>{} : it->second.children;
}

std::string FakePlatform::WindowClass(WindowId window) {
  const FakeWindow* w = Window(window);
  return w ? w->className : std::string();
}

std::string FakePlatform::WindowTitle(WindowId window) {
  const FakeWindow* w = Window(window);
  return w ? w->title : std::string();
}

WindowList& FakePlatform::Windows() {
  if (!offers_.windowList) return absentWindows_;
  return *this;
}

bool FakePlatform::GetWindowRect(WindowId window, Rect& rect) {
  const FakeWindow* w = Window(window);
  if (!w) return false;
  rect = w->rect;
  return true;
}

bool FakePlatform::IsWindow(WindowId window) {
  return windows_.contains(window);
}

bool FakePlatform::IsWindowVisible(WindowId window) {
  const FakeWindow* w = Window(window);
  return w && w->visible;
}

bool FakePlatform::IsMinimised(WindowId window) {
  const FakeWindow* w = Window(window);
  return w && w->minimised;
}

bool FakePlatform::IsAuxiliaryWindow(WindowId window) {
  const FakeWindow* w = Window(window);
  return w && w->auxiliary;
}

WindowId FakePlatform::ForegroundWindow() {
  return foreground_;
}

void FakePlatform::SetForegroundWindow(WindowId window) {
  if (ignoreForegroundRequests_ || !windows_.contains(window)) return;
  // Activation works on whole top-level windows: asking for a child makes its outermost ancestor
  // the foreground window and raises that.
  WindowId top = window;
  while (windows_[top].parent != kNoWindow) top = windows_[top].parent;
  foreground_ = top;
  BringToFront(top);
}

// The list runs front to back, so the first match is the window on top at that point. Hidden and
// minimised windows let the point through to those behind them.
WindowId FakePlatform::TopLevelAt(Point screen) {
  for (WindowId id : topLevel_) {
    const FakeWindow& window = windows_[id].window;
    if (window.visible && !window.minimised && Contains(window.rect, screen)) return id;
  }
  return kNoWindow;
}

// Climbs the parents until a window has none; a top-level window gives itself, and an unknown one
// gives kNoWindow.
WindowId FakePlatform::TopLevelOf(WindowId window) {
  for (auto it = windows_.find(window); it != windows_.end(); it = windows_.find(window)) {
    if (it->second.parent == kNoWindow) return window;
    window = it->second.parent;
  }
  return kNoWindow;
}

bool FakePlatform::PageArea(WindowId window, Rect& page) {
  const FakeWindow* outer = Window(window);
  // A window with tabs is turned away here, since its client window holds toolbars as well as the
  // page.
  if (!outer || outer->role != kChromiumAppRole || !NamesChromium(outer->className)) return false;
  // Depth first, front to back, as the X11 backend walks a frame.
  std::vector<WindowId> pending(windows_[window].children.rbegin(),
                                windows_[window].children.rend());
  while (!pending.empty()) {
    const WindowId next = pending.back();
    pending.pop_back();
    const Node& node = windows_[next];
    if (NamesChromium(node.window.className)) {
      page = node.window.rect;
      return true;
    }
    // Pushed back to front, so that the front child is popped next. With children A in front of B,
    // A and everything below A are looked at before B.
    pending.insert(pending.end(), node.children.rbegin(), node.children.rend());
  }
  return false;
}

// The top left corner stays where it is. A width or height of zero or less is refused and leaves
// the window unchanged.
bool FakePlatform::ResizeWindow(WindowId window, int width, int height) {
  FakeWindow* w = Window(window);
  if (!w || width <= 0 || height <= 0) return false;
  w->rect.right = w->rect.left + width;
  w->rect.bottom = w->rect.top + height;
  return true;
}

std::vector<WindowId> FakePlatform::OwnWindows() {
  std::vector<WindowId> own;
  for (WindowId window : topLevel_)
    if (const FakeWindow* w = Window(window); w && w->own) own.push_back(window);
  return own;
}

bool FakePlatform::MoveOwnWindow(WindowId window, Point topLeft) {
  FakeWindow* w = Window(window);
  if (!w || !w->own) return false;
  // The new rectangle is complete before it is assigned, so Width and Height still measure the old
  // one and the size is kept.
  w->rect = {topLeft.x, topLeft.y, topLeft.x + w->rect.Width(), topLeft.y + w->rect.Height()};
  return true;
}

void FakePlatform::DrawPicture(Point at, const Bitmap& picture) {
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      screen_.SetPixel(at.x + x, at.y + y, picture.Pixel(x, y));
}

// The right and bottom edges are left out, as for windows, and the part beyond the screen is
// clipped.
void FakePlatform::FillRect(const Rect& rect, Colour colour) {
  for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, screen_.Height()); ++y)
    for (int x = std::max(rect.left, 0); x < std::min(rect.right, screen_.Width()); ++x)
      screen_.SetPixel(x, y, colour);
}

bool FakePlatform::CaptureScreen(const Rect& inclusive, Bitmap& out) {
  // Emptied first, so a refused capture does not leave an older picture with the caller.
  out = Bitmap();
  if (!CapturableSize(inclusive)) return false;
  out = Bitmap(inclusive.right - inclusive.left + 1, inclusive.bottom - inclusive.top + 1);
  // Row by row, the part that lies on the screen; the rest stays black.
  const int left = std::max(inclusive.left, 0);
  // One past the last column to copy. On a screen 100 wide, a capture from -5 to 9 is 15 wide and
  // copies columns 0 up to 10, which is 30 bytes starting 15 bytes into the row.
  const int right = std::min(inclusive.right + 1, screen_.Width());
  // A capture wholly beside the screen still succeeds, at the full size asked for.
  if (left >= right) return true;
  for (int y = 0; y < out.Height(); ++y) {
    const int screenY = inclusive.top + y;
    if (screenY < 0 || screenY >= screen_.Height()) continue;
    std::memcpy(out.Row(y) + 3 * (left - inclusive.left), screen_.Row(screenY) + 3 * left,
                static_cast<std::size_t>(3 * (right - left)));
  }
  return true;
}

void FakePlatform::SetButtonDown(MouseButton button, bool down) {
  buttonDown_[ButtonIndex(button)] = down;
}

// Without the pointer state on offer every button reads as up, even one that SetButtonDown has
// marked as down.
bool FakePlatform::IsButtonDown(MouseButton button) {
  return offers_.pointerState && buttonDown_[ButtonIndex(button)];
}

void FakePlatform::MoveCursor(Point screen) {
  // Like a real pointer, the cursor cannot leave the screen.
  cursor_ = {std::clamp(screen.x, 0, std::max(screen_.Width() - 1, 0)),
             std::clamp(screen.y, 0, std::max(screen_.Height() - 1, 0))};
  // The event keeps the point asked for, while Log adds the clamped cursor. On a screen 800 wide,
  // a move to x 900 is logged as 900 with the cursor at 799.
  Log(CursorMove{screen});
}

// Every attempt is recorded with its result, including those that ended before a press.
ClickResult FakePlatform::ClickAt(const ClickRequest& request) {
  const ClickResult result = TryClick(request);
  clicks_.push_back({request.game, request.screen, result});
  return result;
}

ClickResult FakePlatform::TryClick(const ClickRequest& request) {
  if (!windows_.contains(request.game)) return ClickResult::kWindowGone;
  // No move is logged when the cursor is already there. A point off the screen is clamped by
  // MoveCursor, so it still differs from the request and fails the pointer check below.
  if (cursor_ != request.screen) MoveCursor(request.screen);
  Sleep(request.pressDelayMs);
  // The hook stands for whatever happens between the move and the press: it may destroy the game,
  // move the cursor or raise another window, which is why the game is looked up again afterwards.
  if (clickCheckHook_) clickCheckHook_();
  // From here to the release is the one step that the X backend guards with
  // a server grab: nothing the test does can come in between.
  if (!windows_.contains(request.game)) return ClickResult::kWindowGone;
  if (cursor_ != request.screen) return ClickResult::kPointerMoved;
  // Top-level windows are compared, so a game that is a child window passes when its own frame is
  // in front at the cursor.
  if (TopLevelAt(cursor_) != TopLevelOf(request.game)) return ClickResult::kOtherWindow;
  // Runs after the last check, so it is called only for a click whose press is really sent.
  if (request.beforePress) request.beforePress();
  SendButton(request.button, true);
  Sleep(request.holdMs);
  // The hook may name the window that took the press. It counts as elsewhere only if that window
  // still exists and belongs to another top-level window than the game.
  const WindowId taker = replayHook_ ? replayHook_() : kNoWindow;
  Rect takerRect;
  const bool elsewhere = taker != kNoWindow && TopLevelOf(taker) != TopLevelOf(request.game) &&
                         GetWindowRect(taker, takerRect);
  // The release should not complete a click on the window that took the press, so the cursor
  // leaves it first: with its left edge at 200, the button is released at x 199.
  if (elsewhere) MoveCursor({takerRect.left - 1, cursor_.y});
  SendButton(request.button, false);
  return elsewhere ? ClickResult::kPressedElsewhere : ClickResult::kPressed;
}

void FakePlatform::SendButton(MouseButton button, bool press) {
  SetButtonDown(button, press);
  if (press)
    Log(ButtonPress{button});
  else
    Log(ButtonRelease{button});
}

void FakePlatform::SendKeyChord(const KeyChord& chord) {
  Log(chord);
}

// Stores the cursor and tick as they are now, so a caller must update the cursor before it logs.
void FakePlatform::Log(const InputEvent& event) {
  inputLog_.push_back({event, cursor_, tick_});
}

// Moves, presses and releases in the order they were sent; key chords are left out and come from
// KeyChords.
std::vector<MouseEvent> FakePlatform::MouseEvents() const {
  std::vector<MouseEvent> result;
  for (const SentInput& input : inputLog_) {
    if (const auto* move = std::get_if<CursorMove>(&input.event)) result.push_back(*move);
    if (const auto* press = std::get_if<ButtonPress>(&input.event)) result.push_back(*press);
    if (const auto* release = std::get_if<ButtonRelease>(&input.event)) result.push_back(*release);
  }
  return result;
}

std::vector<KeyChord> FakePlatform::KeyChords() const {
  std::vector<KeyChord> result;
  for (const SentInput& input : inputLog_)
    if (const auto* chord = std::get_if<KeyChord>(&input.event)) result.push_back(*chord);
  return result;
}

void FakePlatform::PumpMessages() {
  // Counted before the callback, which therefore sees the number of the current call.
  ++pumpCount_;
  if (pump_) pump_();
}

// A step is added only when something changes, so showing the hint again at the same point adds
// none. If the game window is gone, a hint still showing is taken down.
bool FakeHintOverlay::ShowAt(WindowId game, Point screen) {
  if (!windows_.IsWindow(game)) {
    Hide();
    return false;
  }
  if (!showing_ || at_ != screen) steps_.push_back({true, game, screen});
  showing_ = true;
  at_ = screen;
  return true;
}

void FakeHintOverlay::Hide() {
  // Hiding twice records one step, with the point where the hint last stood.
  if (showing_) steps_.push_back({false, kNoWindow, at_});
  showing_ = false;
}

// A square of 56 pixels centred on the hint: at (100, 100) it runs from 72 to 128 both ways. It is
// empty while hidden.
Rect FakeHintOverlay::Area() const {
  if (!showing_) return {};
  return {at_.x - 28, at_.y - 28, at_.x + 28, at_.y + 28};
}

}  // namespace tallowin
