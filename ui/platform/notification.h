// SPDX-License-Identifier: MIT
// A notification for the screen reader where Qt has no announcement event (before 6.8), in the form
// the platform's accessibility bridge of that Qt speaks. The platform's half is chosen when the
// program is built, and only for such a Qt: notification_windows.cpp for UI Automation,
// notification_unix.cpp for AT-SPI.
#pragma once

class QWidget;

namespace millcalc::ui {

// Tells the screen reader, wherever the focus is, the accessible name of the notification: a
// zero-sized, hidden widget of the Notification role, named with the sentence to say.
void raiseNotification(QWidget* notification);

} // namespace millcalc::ui
