// SPDX-License-Identifier: MIT
// What the command line needs of the platform to answer on the terminal it was started from. The
// platform's half is chosen when the program is built: console_windows.cpp on Windows, where the
// program is a window program and gets no console of its own, console_unix.cpp elsewhere.
#pragma once

#include <QString>

#include <cstdio>

namespace millcalc::ui {

// Writes the text to stdout or stderr: in the locale's encoding on Unix; on Windows in UTF-8 to a
// file or pipe, while a stream that leads nowhere (the program started from a console, the stream
// not redirected) is replaced by the console of the process that started the program, joined only
// when there is something to print, which takes the text as it is.
void print(std::FILE* stream, const QString& text);

// The program's name in the usage line, from the first argument: as it was started on Unix, where
// that is the command the user typed; on Windows without the folder and ".exe", which is how a
// command is typed there.
QString usageName(const QString& firstArgument);

} // namespace millcalc::ui
