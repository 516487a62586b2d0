#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace tallowin {

// The browsers that can show the game, by the window class this platform
// gives their windows (the class part of WM_CLASS). Tests are substring
// tests with regard to case, as for every class name: "Chromium" also
// covers "Chromium-browser", "Firefox" Debian's "Firefox-esr" and "firefox"
// the newer "firefox-esr".

// The Chromium family: Chromium, Google Chrome, Brave, Microsoft Edge and
// Vivaldi.
inline constexpr std::array<std::string_view, 6> kChromiumFamilyClasses = {
    "Chromium", "chromium-browser", "Google-chrome", "Brave-browser", "Microsoft-edge", "Vivaldi"};

inline constexpr std::array<std::string_view, 2> kFirefoxClasses = {"firefox", "Firefox"};

template <std::size_t N>
bool ClassContainsAny(std::string_view className, const std::array<std::string_view, N>& texts) {
  return std::any_of(texts.begin(), texts.end(), [&](std::string_view text) {
    return className.find(text) != std::string_view::npos;
  });
}

// Browsers whose page zoom Ctrl+0 resets.
inline bool IsZoomResetBrowser(std::string_view className) {
  return ClassContainsAny(className, kChromiumFamilyClasses) ||
         ClassContainsAny(className, kFirefoxClasses);
}

}  // namespace tallowin
