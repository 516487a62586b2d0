/*
 * Finds the files the window opens and builds the browser command for the practice table. Source
 * tree paths are tried first when allowed; the page and the guide then fall back to the share
 * folder separately, so one may come from each place. The table script has no such fallback.
 */
#include "app/program_files.h"

#include <filesystem>

namespace tallowin {
namespace {

std::string Existing(const std::string& path) {
  std::error_code error;
  // The error_code overload keeps an unreadable path from throwing; it counts as absent.
  return std::filesystem::is_regular_file(path, error) ? path : std::string();
}

}  // namespace

ProgramFiles FindProgramFiles(const std::string& programFolder, bool installed,
                              const std::string& sourceFolder) {
  ProgramFiles files;
  const std::string share = programFolder + "/../share";
  if (!installed && !sourceFolder.empty()) {
    files.tableScript = Existing(sourceFolder + "/scripts/table");
    files.tablePage = Existing(sourceFolder + "/table/index.html");
    files.guide = Existing(sourceFolder + "/docs/guide.html");
  }
  if (files.tablePage.empty()) files.tablePage = Existing(share + "/tallowin/table/index.html");
  if (files.guide.empty()) files.guide = Existing(share + "/doc/tallowin/guide.html");
  for (std::string* path : {&files.tablePage, &files.guide}) {
    // Folds the ".." textually, without resolving symbolic links: /opt/bin/../share becomes
    // /opt/share.
    if (!path->empty()) *path = std::filesystem::path(*path).lexically_normal().string();
  }
  return files;
}

std::vector<std::string> PracticeTableCommand(const std::string& page, Point size,
                                              std::optional<Point> place) {
  std::vector<std::string> command = {
      "chromium", "--app=file://" + page + "?seed=1",
      "--window-size=" + std::to_string(size.x) + "," + std::to_string(size.y)};
  if (place) {
    command.push_back("--window-position=" + std::to_string(place->x) + "," +
                      std::to_string(place->y));
  }
  return command;
}

}  // namespace tallowin
