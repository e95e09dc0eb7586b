// SPDX-License-Identifier: MIT
// The feedback box: the author's contact details, shown when the credit label is clicked.
#pragma once

#include <QString>

class QKeySequence;
class QWidget;

namespace millcalc::ui {

// The credit label's text (it begins with two spaces), fixed at build time.
QString creditText();

// The box's message: messenger number, e-mail and web address, one line each.
QString feedbackMessage();

// The key that opens the box from the keyboard: F1, the usual Help key.
QKeySequence feedbackKey();

// Shows the box modally over the window and returns when the user closes it.
void showFeedbackBox(QWidget* parent);

} // namespace millcalc::ui
