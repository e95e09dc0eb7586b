// SPDX-License-Identifier: MIT
// The command line, read in two steps around the application object. Before it, --help and
// --version, which need no display. Then Qt opens the display and takes its own options (-display,
// -platform, -style, ...); when it cannot open one, the terminal gets a sentence instead of the
// toolkit's abort. After it, whatever Qt left is a mistake. Only Qt knows which words are its own,
// so without a display a mistake is not told apart: the program says that there is no display.
#pragma once

#include <optional>

namespace millcalc::ui {

inline constexpr int kExitNoDisplay = 1;
inline constexpr int kExitUsage = 2;

// Before the application object: the exit code when --help or --version was asked for (and
// answered); nothing otherwise. From then on until handleArgumentsLeft(), Qt's failure to open a
// display ends the program with one sentence on the terminal and kExitNoDisplay, and no core file.
std::optional<int> handleCommandLine(int argc, char* argv[]);

// Once the application object exists: passes on what Qt reported while it opened the display, and
// returns the exit code when an argument is left that neither Qt nor the program takes (reported
// with the usage), or nothing when the window should open.
std::optional<int> handleArgumentsLeft();

} // namespace millcalc::ui
