/*
 * Walks from a wxWidgets window to its GTK widget, that widget's GdkWindow and finally the X id
 * the platform code works with. A missing step ends the walk with kNoWindow, which
 * TopLevelWindowsOf turns into an empty list.
 */
#include "app/native_window.h"

#include <gdk/gdkx.h>
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif
#include <gtk/gtk.h>
#include <wx/window.h>

namespace tallowin {

bool IsWaylandClient() {
#ifdef GDK_WINDOWING_WAYLAND
  GdkDisplay* display = gdk_display_get_default();
  return display != nullptr && GDK_IS_WAYLAND_DISPLAY(display);
#else
  return false;
#endif
}

WindowId NativeWindowId(wxWindow* window) {
  if (window == nullptr) return kNoWindow;
  GtkWidget* widget = window->GetHandle();
  if (widget == nullptr) return kNoWindow;
  GdkWindow* gdkWindow = gtk_widget_get_window(widget);
  // An unrealized widget has no GdkWindow yet, and a Wayland one has no X id to ask for, so both
  // are ruled out before the X11 call.
  if (gdkWindow == nullptr || !GDK_IS_X11_WINDOW(gdkWindow)) return kNoWindow;
  return static_cast<WindowId>(gdk_x11_window_get_xid(gdkWindow));
}

std::vector<WindowId> TopLevelWindowsOf(WindowList& windows, wxWindow* window) {
  const WindowId own = NativeWindowId(window);
  std::vector<WindowId> result;
  if (own == kNoWindow) return result;
  result.push_back(own);
  // The window manager's frame around it, when there is one.
  const WindowId frame = windows.TopLevelOf(own);
  if (frame != kNoWindow && frame != own) result.push_back(frame);
  return result;
}

void SetWindowClassName(wxWindow* window, const char* className) {
  if (window == nullptr || window->GetHandle() == nullptr) return;
  GtkWidget* widget = window->GetHandle();
  // GTK hands the class to the X window when it realizes the widget, so a realized one is left as
  // it is.
  if (!GTK_IS_WINDOW(widget) || gtk_widget_get_realized(widget)) return;
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_window_set_wmclass(GTK_WINDOW(widget), className, className);
  G_GNUC_END_IGNORE_DEPRECATIONS
}

}  // namespace tallowin
