/*
 * Turns the tray icon's double click and menu choices into calls on the owner's callbacks. The
 * constructor binds handlers by menu id, and each pop-up menu is built afresh with those same ids.
 * The handlers call the callbacks unchecked, so all three must be set.
 */
#include "app/tray.h"

#include <wx/menu.h>

namespace tallowin {

TrayIcon::TrayIcon(const wxIcon& icon, Commands commands)
    : icon_(icon), commands_(std::move(commands)) {
  Bind(wxEVT_TASKBAR_LEFT_DCLICK, [this](wxTaskBarIconEvent&) { commands_.restore(); });
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { commands_.restore(); }, IdTrayRestore);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { commands_.options(); }, IdTrayOptions);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { commands_.exit(); }, IdTrayExit);
}

wxMenu* TrayIcon::CreatePopupMenu() {
  // The toolkit takes the menu and deletes it once it has closed.
  auto* menu = new wxMenu;
  menu->Append(IdTrayRestore, "Restore");
  menu->AppendSeparator();
  menu->Append(IdTrayOptions, "Options");
  menu->AppendSeparator();
  menu->Append(IdTrayExit, "Exit");
  return menu;
}

}  // namespace tallowin
