#pragma once

#include <optional>
#include <string>

namespace tallowin {

// tallowin-play --history [--chart FILE]: prints the figures of the user's
// record of games and writes the chart to FILE when given. Needs no display.
// Returns the exit status: 0, or 1 with a line on standard error when the
// record cannot be read or the chart or the figures cannot be written.
int RunHistoryCommand(const std::optional<std::string>& chartFile);

}  // namespace tallowin
