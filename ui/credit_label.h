// SPDX-License-Identifier: MIT
// The credit label at the foot of the window: it works as a link that opens the feedback box, and
// tells assistive technology so (a clickable link named by its text).
#pragma once

#include <QLabel>

namespace millcalc::ui {

class CreditLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CreditLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

} // namespace millcalc::ui
