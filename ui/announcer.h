// SPDX-License-Identifier: MIT
// Tells a screen reader the values a key release derived in the other fields, without taking the
// focus from the field being typed in.
//
// Qt 6.4 has no announcement event, its line edits cannot be marked as live regions, and Orca
// speaks no change of a field other than the focused one. What it does speak from anywhere is a
// notification that appears: the announcer is an empty, zero-sized notification widget that is
// shown, named after the new values, once they have settled.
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
