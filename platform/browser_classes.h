#pragma once

#include <array>
#include <string_view>

namespace tallowin {

// The browsers that can show the game, by the window class this platform
// gives their windows (the class part of WM_CLASS). Tests are substring
// tests, as for every class name.

// Browsers whose page zoom Ctrl+0 resets.
inline constexpr std::array<std::string_view, 3> kZoomResetBrowserClasses = {
    "Chromium", "Google-chrome", "firefox"};

// Chrome windows whose size is set so that the page area has the game's
// size.
inline constexpr std::array<std::string_view, 2> kResizableChromeClasses = {"Chromium",
                                                                            "Google-chrome"};

// The page area of a Chrome app window (--app=URL) is its client window, a
// descendant of the window manager's frame; matched without regard to case,
// this text names the client of Chromium and of Google Chrome.
inline constexpr std::string_view kChromePageClass = "chrom";

}  // namespace tallowin
