#pragma once

#include <algorithm>
#include <cctype>
#include <string_view>

namespace tallowin {

// An app window of the Chromium family (--app=URL) says it is a pop-up
// (WM_WINDOW_ROLE); its client window is then exactly the page. A window with
// tabs says "browser" and has toolbars inside its client window.
inline constexpr std::string_view kChromiumAppRole = "pop-up";

// The client window of a Chromium or Chrome app window: its class names the
// browser, matched without regard to case.
inline bool NamesChromium(std::string_view className) {
  constexpr std::string_view kText = "chrom";
  auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  return std::search(className.begin(), className.end(), kText.begin(), kText.end(),
                     [&](char a, char b) { return lower(a) == lower(b); }) != className.end();
}

}  // namespace tallowin
