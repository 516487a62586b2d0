#include "platform/x11/x11_overlay.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/extensions/shape.h>

#include <string>

#include "platform/x11/x11_display.h"

namespace tallowin::x11 {

namespace {

// The ring: a red band between two white ones, so that it shows on red
// cards and on the green table alike; its middle is open, so the card's
// face stays readable to the player.
constexpr int kOuter = X11HintOverlay::kSize;  // diameter of the white rim
constexpr int kWhiteBand = 3;
constexpr int kRedBand = 6;

bool CompositorRuns(Display* display) {
  const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
  const Atom selection = XInternAtom(display, name.c_str(), False);
  return XGetSelectionOwner(display, selection) != None;
}

// A filled circle of `inset` pixels inside the marker's square.
void FillDisc(Display* display, Drawable drawable, GC gc, int inset) {
  const int size = kOuter - 2 * inset;
  XFillArc(display, drawable, gc, inset, inset, static_cast<unsigned>(size),
           static_cast<unsigned>(size), 0, 360 * 64);
}

}  // namespace

X11HintOverlay::X11HintOverlay(Display* display)
    : display_(display), root_(DefaultRootWindow(display)) {
  int event = 0, error = 0, major = 0, minor = 0;
  const bool shape = XShapeQueryExtension(display_, &event, &error) == True;
  const bool composite = XCompositeQueryExtension(display_, &event, &error) == True &&
                         XCompositeQueryVersion(display_, &major, &minor) &&
                         (major > 0 || minor >= 2);
  available_ = shape && composite;
}

X11HintOverlay::~X11HintOverlay() {
  Hide();
  if (window_ != None) XDestroyWindow(display_, window_);
  if (picture_ != None) XFreePixmap(display_, picture_);
  if (colormap_ != None) XFreeColormap(display_, colormap_);
  XFlush(display_);
}

bool X11HintOverlay::Create() {
  if (window_ != None) return true;
  argb_ = false;
  XVisualInfo info{};
  Visual* visual = DefaultVisual(display_, DefaultScreen(display_));
  int depth = DefaultDepth(display_, DefaultScreen(display_));
  if (CompositorRuns(display_) &&
      XMatchVisualInfo(display_, DefaultScreen(display_), 32, TrueColor, &info)) {
    argb_ = true;
    visual = info.visual;
    depth = 32;
    colormap_ = XCreateColormap(display_, root_, visual, AllocNone);
  }

  // The picture the server paints the window with: the ring on transparent
  // black (ARGB), or on whatever colour the bounding shape cuts away.
  picture_ = XCreatePixmap(display_, root_, kOuter, kOuter, static_cast<unsigned>(depth));
  GC gc = XCreateGC(display_, picture_, 0, nullptr);
  const unsigned long transparent = 0;
  const unsigned long white = argb_ ? 0xffffffffUL : WhitePixel(display_, DefaultScreen(display_));
  unsigned long red = 0xffd01818UL;
  if (!argb_) {
    XColor colour{};
    colour.red = 0xd000;
    colour.green = 0x1800;
    colour.blue = 0x1800;
    red = XAllocColor(display_, DefaultColormap(display_, DefaultScreen(display_)), &colour)
              ? colour.pixel
              : BlackPixel(display_, DefaultScreen(display_));
  }
  XSetForeground(display_, gc, transparent);
  XFillRectangle(display_, picture_, gc, 0, 0, kOuter, kOuter);
  XSetForeground(display_, gc, white);
  FillDisc(display_, picture_, gc, 0);
  XSetForeground(display_, gc, red);
  FillDisc(display_, picture_, gc, kWhiteBand);
  XSetForeground(display_, gc, white);
  FillDisc(display_, picture_, gc, kWhiteBand + kRedBand);
  XSetForeground(display_, gc, transparent);
  FillDisc(display_, picture_, gc, 2 * kWhiteBand + kRedBand);
  XFreeGC(display_, gc);

  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixmap = picture_;
  attributes.border_pixel = 0;
  attributes.colormap = argb_ ? colormap_ : CopyFromParent;
  attributes.save_under = False;
  unsigned long mask = CWOverrideRedirect | CWBackPixmap | CWBorderPixel;
  if (argb_) mask |= CWColormap;
  window_ = XCreateWindow(display_, root_, -kOuter, -kOuter, kOuter, kOuter, 0, depth, InputOutput,
                          visual, mask, &attributes);
  if (window_ == None) return false;
  // Named so that a window list or a screenshot tool can tell what it is.
  XClassHint hint{};
  char name[] = "tallowin-hint";
  hint.res_name = name;
  hint.res_class = name;
  XSetClassHint(display_, window_, &hint);

  // No press ever lands on it: an empty input shape.
  XShapeCombineRectangles(display_, window_, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
  if (!argb_) {
    // Without a compositor only the ring itself is the window.
    Pixmap shape = XCreatePixmap(display_, root_, kOuter, kOuter, 1);
    GC bits = XCreateGC(display_, shape, 0, nullptr);
    XSetForeground(display_, bits, 0);
    XFillRectangle(display_, shape, bits, 0, 0, kOuter, kOuter);
    XSetForeground(display_, bits, 1);
    FillDisc(display_, shape, bits, 0);
    XSetForeground(display_, bits, 0);
    FillDisc(display_, shape, bits, 2 * kWhiteBand + kRedBand);
    XFreeGC(display_, bits);
    XShapeCombineMask(display_, window_, ShapeBounding, 0, 0, shape, ShapeSet);
    XFreePixmap(display_, shape);
  }
  return true;
}

bool X11HintOverlay::ShowAt(WindowId game, Point screen) {
  const ::Window top = static_cast<::Window>(game);
  XWindowAttributes attributes;
  if (!available_ || top == None || !XGetWindowAttributes(display_, top, &attributes) ||
      attributes.map_state != IsViewable) {
    Hide();
    return false;
  }
  if (!Create()) return false;
  if (top != game_) {
    if (game_ != None) Release(game_);
    // The game's own pixels under the marker, for the captures: redirected
    // before the marker covers any of them.
    const unsigned long errors = (XSync(display_, False), ErrorCount(display_));
    XCompositeRedirectWindow(display_, top, CompositeRedirectAutomatic);
    XSync(display_, False);
    if (ErrorCount(display_) != errors) {
      game_ = None;
      Hide();
      return false;
    }
    game_ = top;
  }
  at_ = screen;
  XMoveWindow(display_, window_, screen.x - kOuter / 2, screen.y - kOuter / 2);
  XRaiseWindow(display_, window_);
  if (!showing_) XMapWindow(display_, window_);
  showing_ = true;
  XSync(display_, False);
  return true;
}

void X11HintOverlay::Release(::Window game) {
  XCompositeUnredirectWindow(display_, game, CompositeRedirectAutomatic);
}

void X11HintOverlay::Hide() {
  if (showing_ && window_ != None) XUnmapWindow(display_, window_);
  showing_ = false;
  // The game's pixels under the marker come back from its own picture, then
  // it is drawn on the screen as before.
  if (game_ != None) Release(game_);
  game_ = None;
  XSync(display_, False);
}

Rect X11HintOverlay::Area() const {
  if (!showing_) return {};
  const int left = at_.x - kOuter / 2;
  const int top = at_.y - kOuter / 2;
  return {left, top, left + kOuter, top + kOuter};
}

}  // namespace tallowin::x11
