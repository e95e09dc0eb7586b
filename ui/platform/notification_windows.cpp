// SPDX-License-Identifier: MIT
// Qt's UI Automation bridge before 6.8 raises nothing for a widget that appears, but makes a value
// change with a text into a UI Automation notification (UiaRaiseNotificationEvent, which screen
// readers speak wherever the focus is; a Value property change where Windows is older than 10 1709).
#include "ui/platform/notification.h"

#include <QAccessible>
#include <QWidget>

namespace millcalc::ui {

void raiseNotification(QWidget* notification)
{
    QAccessibleValueChangeEvent notice(notification, notification->accessibleName());
    QAccessible::updateAccessibility(&notice);
}

} // namespace millcalc::ui
