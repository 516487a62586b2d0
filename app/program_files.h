#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"

namespace tallowin {

// The files the window opens. A program run from its build tree uses the
// source tree it was built from; an installed one (IsInstalledProgram) only
// its installed copies below <program folder>/../share, whatever source tree
// may exist. Empty when a file is not there.
struct ProgramFiles {
  std::string tableScript;  // scripts/table of the source tree
  std::string tablePage;    // the practice table's page
  std::string guide;        // the user guide
};
ProgramFiles FindProgramFiles(const std::string& programFolder, bool installed,
                              const std::string& sourceFolder);

// The command that opens the practice table's page (deal 1) in a Chromium
// app window of `size`, at `place` when given.
std::vector<std::string> PracticeTableCommand(const std::string& page, Point size,
                                              std::optional<Point> place);

}  // namespace tallowin
