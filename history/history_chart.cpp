#include "history/history_chart.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/file_write.h"
#include "history/chart_canvas.h"
#include "history/chart_model.h"
#include "resources/picture_file.h"

namespace tallowin {

namespace {

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string number = text;
  number.erase(number.find_last_not_of('0') + 1);
  if (number.back() == '.') number.pop_back();
  return number == "-0" ? "0" : number;
}

std::string Hex(Colour colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", RedOf(colour), GreenOf(colour), BlueOf(colour));
  return text;
}

std::string SvgRect(const ChartRect& rect) {
  return "<rect x=\"" + std::to_string(rect.x) + "\" y=\"" + std::to_string(rect.y) +
         "\" width=\"" + std::to_string(rect.width) + "\" height=\"" + std::to_string(rect.height) +
         "\" fill=\"" + Hex(rect.colour) + "\"/>\n";
}

std::string Points(const std::vector<ChartPoint>& line) {
  std::string points;
  for (const ChartPoint& point : line) {
    points += (points.empty() ? "" : " ") + Number(point.x) + "," + Number(point.y);
  }
  return points;
}

std::string Extension(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string extension = path.substr(dot + 1);
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension;
}

std::string CannotWrite(const std::string& path, int error) {
  return "cannot write " + path + (error != 0 ? ": " + std::string(std::strerror(error)) : "");
}

}  // namespace

Bitmap RenderHistoryChart(const std::vector<GameRecord>& games, int width, int height,
                          GameTally earlier) {
  const ChartModel chart = BuildChartModel(games, width, height, earlier);
  Bitmap bitmap(chart.width, chart.height);
  if (bitmap.Empty()) return bitmap;
  ChartCanvas canvas(bitmap);
  canvas.Fill(chart.background);
  for (const ChartRect& rect : chart.grid) canvas.FillRect(rect);
  canvas.FillUnder(chart.line, chart.baseline, chart.lineColour, chart.areaOpacity);
  for (const ChartRect& rect : chart.dashes) canvas.FillRect(rect);
  canvas.Stroke(chart.line, chart.lineWidth, chart.lineColour);
  for (const ChartRect& rect : chart.squares) canvas.FillRect(rect);
  for (const ChartText& text : chart.texts) canvas.Text(text);
  return bitmap;
}

std::string HistoryChartSvg(const std::vector<GameRecord>& games, int width, int height,
                            GameTally earlier) {
  const ChartModel chart = BuildChartModel(games, width, height, earlier);
  if (chart.width == 0) return {};
  const std::string w = std::to_string(chart.width), h = std::to_string(chart.height);
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
  svg += SvgRect({0, 0, chart.width, chart.height, chart.background});
  for (const ChartRect& rect : chart.grid) svg += SvgRect(rect);
  if (!chart.line.empty()) {
    const std::string base = Number(chart.baseline);
    svg += "<polygon points=\"" + Points(chart.line) + " " + Number(chart.line.back().x) + "," +
           base + " " + Number(chart.line.front().x) + "," + base + "\" fill=\"" +
           Hex(chart.lineColour) + "\" fill-opacity=\"" + Number(chart.areaOpacity) + "\"/>\n";
  }
  for (const ChartRect& rect : chart.dashes) svg += SvgRect(rect);
  if (!chart.line.empty()) {
    svg += "<polyline points=\"" + Points(chart.line) + "\" fill=\"none\" stroke=\"" +
           Hex(chart.lineColour) + "\" stroke-width=\"" + Number(chart.lineWidth) +
           "\" stroke-linejoin=\"round\" stroke-linecap=\"round\"/>\n";
  }
  for (const ChartRect& rect : chart.squares) svg += SvgRect(rect);
  // Digits of a 10 px sans face stand about 7 px tall, as the pixel font.
  for (const ChartText& text : chart.texts) {
    svg += "<text x=\"" + std::to_string(text.x) + "\" y=\"" +
           std::to_string(text.top + text.height) + "\" font-family=\"DejaVu Sans, sans-serif\"" +
           " font-size=\"" + Number(text.height * 10.0 / kChartGlyphHeight) + "\" fill=\"" +
           Hex(text.colour) + "\"" + (text.alignRight ? " text-anchor=\"end\"" : "") + ">" +
           text.text + "</text>\n";
  }
  return svg + "</svg>\n";
}

bool SaveHistoryChart(const std::vector<GameRecord>& games, const std::string& path,
                      std::string& error, GameTally earlier) {
  const std::string extension = Extension(path);
  if (extension == "png") {
    errno = 0;
    if (SavePngFile(RenderHistoryChart(games, kChartWidth, kChartHeight, earlier), path)) {
      return true;
    }
    error = CannotWrite(path, errno);
    return false;
  }
  if (extension == "svg") {
    const FileWriteResult written =
        ReplaceFile(path, HistoryChartSvg(games, kChartWidth, kChartHeight, earlier), 0644);
    if (written) return true;
    error = CannotWrite(path, written.error);
    return false;
  }
  error = "cannot save the chart as " + path + ": the name must end in .png or .svg";
  return false;
}

}  // namespace tallowin
