#pragma once

#include <optional>
#include <ostream>

namespace quillet {

// What the program makes of its command line before it starts anything: "--help" and
// "--version" (also "-h" and "-v") are answered on `out`, anything else is refused on `err`.
// Gives the exit code when the command line has been answered that way, and nothing when the
// program is to start as usual. Touches no lock, socket, settings file or display.
std::optional<int> answerCommandLine(int argc, const char* const argv[], std::ostream& out,
                                     std::ostream& err);

// The exit code of a refused command line, as command-line programs use it for wrong usage.
inline constexpr int kUsageError = 2;

} // namespace quillet
