// SPDX-License-Identifier: MIT
#include "ui/credit_label.h"

#include <QMouseEvent>

namespace millcalc::ui {

CreditLabel::CreditLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setCursor(Qt::WhatsThisCursor);
}

void CreditLabel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

// A click is a press and a release of the left button over the label, as for a button.
void CreditLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click) {
        emit clicked();
    }
}

} // namespace millcalc::ui
