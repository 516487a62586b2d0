#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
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

// Chromium's app windows (--app=URL) on Wayland say app id
// "chrome-<page>-<profile>"; a window with tabs says "chromium".
inline bool IsChromiumAppId(std::string_view appId) {
  return appId.rfind("chrome-", 0) == 0;
}

// A native Wayland window's app id as the X11 backend would give its class,
// so that the finder and the browser set-up take it alike: "Chromium" for a
// Chromium app window, a Chromium-family browser's app id ("google-chrome")
// as that browser's class ("Google-chrome"), else the app id itself.
inline std::string ClassOfAppId(std::string_view appId) {
  if (IsChromiumAppId(appId)) return "Chromium";
  auto lower = [](std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  const std::string id = lower(appId);
  for (std::string_view browser : kChromiumFamilyClasses)
    if (id.find(lower(browser)) != std::string::npos) return std::string(browser);
  return std::string(appId);
}

}  // namespace tallowin
