// SPDX-License-Identifier: MIT
// The session bus the toolkit looks for as it starts (its accessibility bridge asks it where the
// AT-SPI bus is). Where libdbus finds no bus it launches one: dbus-launch writes under $HOME and
// leaves itself and a dbus-daemon running after the program has exited. The program writes no
// files and leaves nothing behind, so where there is no bus it asks for none; a screen reader
// needs a session bus anyway. The platform's half is chosen when the program is built:
// session_bus_unix.cpp for libdbus, session_bus_windows.cpp on Windows.
#pragma once

namespace millcalc::ui {

// Before the application object. With no bus address in the environment and no user bus at
// $XDG_RUNTIME_DIR/bus, the two places libdbus looks before it launches one, sets an address
// that libdbus refuses without launching anything.
void refuseSessionBusLaunch();

} // namespace millcalc::ui
