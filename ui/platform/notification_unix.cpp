// SPDX-License-Identifier: MIT
// Orca speaks no change of a field other than the focused one, and Qt before 6.8 cannot mark a line
// edit as a live region; what Orca does speak from anywhere is a notification that appears.
#include "ui/platform/notification.h"

#include <QWidget>

namespace millcalc::ui {

void raiseNotification(QWidget* notification)
{
    // A notice already up must appear again.
    notification->hide();
    notification->show();
}

} // namespace millcalc::ui
