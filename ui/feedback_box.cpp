// SPDX-License-Identifier: MIT
#include "ui/feedback_box.h"

#include "ui/feedback_settings.h"

#include <QMessageBox>

namespace millcalc::ui {

QString creditText()
{
    return QString::fromUtf8(kCreditText);
}

QString feedbackMessage()
{
    return QStringLiteral("           ICQ ") + QString::fromUtf8(kMessengerNumber) + QStringLiteral("\r\n") +
        QStringLiteral("     e-Mail ") + QString::fromUtf8(kEmailAddress) + QStringLiteral("\r\n") +
        QStringLiteral("Site  ") + QString::fromUtf8(kWebAddress);
}

void showFeedbackBox(QWidget* parent)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Обратная связь"), feedbackMessage(), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace millcalc::ui
