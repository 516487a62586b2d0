#pragma once

#include <functional>

#include <wx/bmpbndl.h>
#include <wx/defs.h>
#include <wx/icon.h>
#include <wx/taskbar.h>

namespace tallowin {

// Menu ids of the tray icon's pop-up menu, clear of the main window's menus.
inline constexpr int IdTrayRestore = wxID_HIGHEST + 100;
inline constexpr int IdTrayOptions = wxID_HIGHEST + 101;
// Exit is the toolkit's own exit command.
inline constexpr int IdTrayExit = wxID_EXIT;

inline constexpr const char* kTrayTip = "Tallowin";

// The notification-area icon of a main window hidden in the tray: a double
// click restores the window, a right click shows Restore, Options, Exit.
class TrayIcon : public wxTaskBarIcon {
 public:
  struct Commands {
    std::function<void()> restore;
    std::function<void()> options;
    std::function<void()> exit;
  };
  TrayIcon(const wxIcon& icon, Commands commands);

  // Whether the desktop has a tray to show it in.
  static bool TrayAvailable() { return wxTaskBarIcon::IsAvailable(); }

  bool Add() { return SetIcon(wxBitmapBundle::FromBitmap(wxBitmap(icon_)), kTrayTip); }
  void Remove() {
    if (IsIconInstalled()) RemoveIcon();
  }

 protected:
  wxMenu* CreatePopupMenu() override;

 private:
  wxIcon icon_;
  Commands commands_;
};

}  // namespace tallowin
