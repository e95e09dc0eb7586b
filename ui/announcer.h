// SPDX-License-Identifier: MIT
// Tells a screen reader the values a key release derived in the other fields, without taking the
// focus from the field being typed in.
//
// The announcer is an empty, zero-sized notification widget, named after what it last announced.
// Once the new values have settled it sends Qt's announcement event where Qt has one (6.8 on).
// Older Qt has none, and its line edits cannot be marked as live regions: there the announcer
// raises what the platform's accessibility bridge speaks as a notification (ui/platform/notification.h).
#pragma once

#include "core/form.h"

#include <QTimer>
#include <QWidget>

#include <array>

class QLineEdit;

namespace millcalc::ui {

struct EditRecord;

class Announcer : public QWidget
{
    Q_OBJECT

public:
    Announcer(std::array<QLineEdit*, kFieldCount> fields, QWidget* parent);

    // After an edit: notes which other fields it changed, and announces them once no further key
    // release has changed them for a moment.
    void edited(const EditRecord& edit);

    // Announces at once what is waiting to settle, as the moment passing would: the window's tests
    // do not wait for it.
    void settleNow();

signals:
    // Each announcement as it is made, for the window's tests to count.
    void announced(const QString& sentence);

private:
    void announce();

    std::array<QLineEdit*, kFieldCount> m_fields;
    // What was last announced of each field, so that a value changed and changed back is not
    // announced again.
    std::array<QString, kFieldCount> m_announced;
    std::array<bool, kFieldCount> m_pending {};
    QTimer m_settle;
};

} // namespace millcalc::ui
