// SPDX-License-Identifier: MIT
// The language of the program's words on the terminal, Russian or English, as the user chose it
// where the platform keeps that choice. The platform's half is chosen when the program is built:
// message_language_windows.cpp on Windows, which keeps it as the user's display language,
// message_language_unix.cpp elsewhere, where the locale's variables say it.
#pragma once

namespace millcalc::ui {

// Whether the user reads Russian; English otherwise.
bool russianMessages();

} // namespace millcalc::ui
