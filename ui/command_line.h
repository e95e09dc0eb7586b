// SPDX-License-Identifier: MIT
// The command line, read before the application object exists: --help and --version, a mistake,
// Qt's own options (passed on to Qt), and whether there is a display to open the window on, so
// that a terminal without one gets a sentence instead of the toolkit's abort.
#pragma once

#include <optional>

namespace millcalc::ui {

inline constexpr int kExitNoDisplay = 1;
inline constexpr int kExitUsage = 2;

// The exit code when the program has done all it was asked before any window (help, version, a
// usage mistake or no display, each reported on the terminal); nothing when the window should open.
std::optional<int> handleCommandLine(int argc, char* argv[]);

} // namespace millcalc::ui
