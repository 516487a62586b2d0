#pragma once

#include <span>
#include <string_view>

namespace tallowin {

// Where each template picture is cut from the captures of the practice
// table: the capture's name (a screen and variant of the page, captured as
// its 848 x 600 page area) and the picture's rectangle in page pixels.
struct TemplatePlace {
  int id = 0;
  std::string_view capture;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  // The centre a template search reports for the picture found here.
  int CentreX() const { return left + width / 2; }
  int CentreY() const { return top + height / 2; }
};

std::span<const TemplatePlace> TemplatePlaces();

// Every capture the cutting script takes, by name.
std::span<const std::string_view> CaptureNames();

}  // namespace tallowin
