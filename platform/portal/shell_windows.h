#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/platform.h"
#include "platform/portal/gio_handles.h"
#include "platform/portal/window_table.h"

namespace tallowin::portal {

// The pointer as the Shell tells it.
struct ShellPointer {
  Point position;
  std::uint32_t mods = 0;  // Clutter's modifier mask
};

// The desktop's windows from Tallowin's GNOME Shell extension
// (org.tallowin.Shell1 on the session bus): listed front to back, placed by
// their frame rectangles, activated by id; and the pointer.
class ShellWindows : public WindowList {
 public:
  // Null when the extension does not answer with a list it can read.
  static std::unique_ptr<ShellWindows> Open(GDBusConnection* bus);

  std::vector<WindowId> TopLevelWindows() override;
  std::string WindowClass(WindowId window) override;
  std::string WindowTitle(WindowId window) override;
  bool GetWindowRect(WindowId window, Rect& rect) override;
  bool IsWindow(WindowId window) override;
  bool IsWindowVisible(WindowId window) override;
  bool IsMinimised(WindowId window) override;
  bool IsAuxiliaryWindow(WindowId window) override;
  WindowId ForegroundWindow() override;
  void SetForegroundWindow(WindowId window) override;
  WindowId TopLevelAt(Point screen) override;
  WindowId TopLevelOf(WindowId window) override;
  bool ResizeWindow(WindowId, int, int) override { return false; }  // mutter sizes them
  bool PageArea(WindowId window, Rect& page) override;
  std::vector<WindowId> OwnWindows() override;
  // Through the extension's Move, which moves only a window of the calling
  // process.
  bool MoveOwnWindow(WindowId window, Point topLeft) override;

  // The windows as the extension says now (a click's check).
  const std::vector<ShellWindow>& Fresh() { return Windows(true); }
  std::optional<ShellPointer> Pointer();

 private:
  explicit ShellWindows(GDBusConnection* bus) : bus_(bus) {}
  const std::vector<ShellWindow>& Windows(bool fresh = false);
  const ShellWindow* Find(WindowId window);

  GDBusConnection* bus_;  // owned by the desktop
  std::vector<ShellWindow> windows_;
  std::optional<std::uint32_t> readTick_;
};

}  // namespace tallowin::portal
