// SPDX-License-Identifier: MIT
// The box Qt shows for a platform it could not open. On Windows, in a program without a console
// window, Qt puts its fatal message in a message box before it gives it to the message handler, and
// waits there until someone answers it; the program says it on the command line instead. The
// platform's half is chosen when the program is built: error_box_windows.cpp on Windows,
// error_box_unix.cpp elsewhere, where Qt shows no box.
#pragma once

namespace millcalc::ui {

// Until allowErrorBoxes, a dialog box about to be made on this thread calls report, which does not
// return, before anything of it shows.
void refuseErrorBoxes(void (*report)());

void allowErrorBoxes();

} // namespace millcalc::ui
